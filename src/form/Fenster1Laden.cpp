#include "form/Fenster1.h"

#include "form/Plattform.h"

#include <QFileInfo>

void Fenster1::Dateiauswahl()
{
    f = m_plattform.dateiWaehlen(this);
    if (!f.isEmpty())
        StaticText3()->setText(QFileInfo(f).fileName());
}

void Fenster1::btn_datei_Action() { }

void Fenster1::PushButton1_Action() { }

void Fenster1::pop_preset_Change() { }

void Fenster1::Spaltennamen_benennen_Action() { }
