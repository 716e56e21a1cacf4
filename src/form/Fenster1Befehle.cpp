#include "form/Fenster1.h"

void Fenster1::btn_quit_Action() { }

void Fenster1::btn_save_Action() { }

void Fenster1::btn_datei_Action() { }

void Fenster1::PushButton1_Action() { }

void Fenster1::pop_preset_Change() { }

void Fenster1::Spaltennamen_benennen_Action() { }
