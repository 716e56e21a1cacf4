/*
 * Builds the main window from a table of control descriptions and keeps it as the one instance
 * reached through a file-local pointer. erzeugeSteuerelemente makes each control, sets its font,
 * places it in an anchor layout and wires its action; setzeFokusreihenfolge then orders Tab focus
 * and needs every control made first. formular() and setzeFormular() copy the form between the
 * controls, hidden members and an Importformular, keeping full values for fields that show only a
 * shortened text. Closing while a booking is sent is refused and asked about instead.
 */
#include "form/Fenster1.h"

#include "Programmversion.h"
#include "form/AnkerLayout.h"
#include "form/Auszugstabelle.h"
#include "form/Menue.h"
#include "form/Plattform.h"
#include "form/Schrift.h"
#include "presets/Voreinstellungen.h"
#include "statement/AuszugsModell.h"
#include "text/Text.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <limits>

namespace {

// Set by the constructor and cleared by the destructor; the constructor's assertion allows only
// one window at a time.
Fenster1 *s_instanz = nullptr;

// The reference size the layout rectangles are given for; the content may shrink to 806x512, so a
// control anchored only right moves 23 pixels left at the smallest width (829 − 806).
constexpr QSize inhaltsgroesse(829, 566);
constexpr QSize mindestgroesse(806, 512);
constexpr QSize hoechstgroesse(32000, 32000);

QWidget *erzeuge(const Steuerelement &s, QWidget *eltern)
{
    switch (s.art) {
    case Steuerart::Knopf: {
        auto *knopf = new QPushButton(s.text.toString(), eltern);
        // Return and Escape press no button of this window.
        knopf->setAutoDefault(false);
        knopf->setDefault(false);
        return knopf;
    }
    case Steuerart::Beschriftung: {
        auto *label = new QLabel(s.text.toString(), eltern);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(s.umbruch);
        const Qt::Alignment waagrecht = s.rechtsbuendig ? Qt::AlignRight : Qt::AlignLeft;
        // Wrapping labels start at the top of their box, one-line labels sit centred vertically; a
        // right-aligned one-line label gets AlignRight | AlignVCenter.
        label->setAlignment(waagrecht | (s.umbruch ? Qt::AlignTop : Qt::AlignVCenter));
        return label;
    }
    case Steuerart::Eingabefeld: {
        auto *feld = new QLineEdit(s.text.toString(), eltern);
        // Lifts QLineEdit's default limit of 32767 characters, so a long value set into the field
        // is not cut.
        feld->setMaxLength(std::numeric_limits<int>::max());
        return feld;
    }
    case Steuerart::Tabelle:
        return new Auszugstabelle(eltern);
    case Steuerart::Klappliste:
        return new QComboBox(eltern);
    case Steuerart::Ankreuzfeld:
        return new QCheckBox(s.text.toString(), eltern);
    }
    // Each Steuerart is handled above; only a value outside the enumeration can reach this point.
    Q_UNREACHABLE();
}

// Used only to break ties of equal tab index in the focus order.
bool istFeldOderTabelle(const Steuerelement &s)
{
    return s.art == Steuerart::Eingabefeld || s.art == Steuerart::Tabelle;
}

} // namespace

Fenster1::Fenster1(Plattform &plattform, const Skriptbruecke &skripte, QWidget *eltern)
    : QMainWindow(eltern)
    , m_plattform(plattform)
    , m_skripte(skripte)
{
    Q_ASSERT(!s_instanz);
    s_instanz = this;

    setWindowTitle(QStringLiteral("Finoxa CSV-Import v" CSVIMPORT_VERSION));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

#ifndef Q_OS_MACOS
    // On macOS the shared menu bar is the application's, above every window.
    setMenuBar(&Menü::instanz());
#endif

    auto *inhalt = new QWidget(this);
    inhalt->setObjectName(QStringLiteral("Inhalt"));
    inhalt->setMinimumSize(mindestgroesse);
    inhalt->setMaximumSize(hoechstgroesse);
    setCentralWidget(inhalt);

    erzeugeSteuerelemente();
    setzeFokusreihenfolge();
    AddMenuHandlers();
    // The anchor layout's size hint is its reference size, so the window opens with 829x566 of
    // content plus any menu bar; this needs the layout made first.
    resize(sizeHint());
}

// Clearing the pointer lets instanz() build a new window after a close has deleted this one.
Fenster1::~Fenster1() { s_instanz = nullptr; }

Fenster1 *Fenster1::instanz() { return s_instanz; }

Fenster1 &Fenster1::instanz(Plattform &plattform, const Skriptbruecke &skripte)
{
    // The constructor stores itself in s_instanz, so the new window need not be kept here; with
    // WA_DeleteOnClose, closing it frees it.
    if (!s_instanz) {
        auto *fenster = new Fenster1(plattform, skripte);
        fenster->setAttribute(Qt::WA_DeleteOnClose);
    }
    return *s_instanz;
}

void Fenster1::erzeugeSteuerelemente()
{
    auto *layout = new AnkerLayout(inhaltsgroesse, centralWidget());
    const auto &tabelle = fenster1Steuerelemente();
    // The loop index is the control's position: m_steuer and the Steuerposition values use the
    // same numbers as the table.
    for (int i = 0; i < anzahlSteuerelemente; ++i) {
        const Steuerelement &s = tabelle[i];
        QWidget *w = erzeuge(s, centralWidget());
        w->setObjectName(s.name.toString());
        // The layout's points are pixels, and so are its text sizes; the
        // standard size is one fixed size too, so that a large desktop font
        // cannot push a text out of its place.
        const int groesse = s.schriftgroesse > 0 ? s.schriftgroesse : standardSchriftgroesse;
        if (auto *label = qobject_cast<QLabel *>(w))
            setzeSchriftgroesse(label, groesse, s.ort.size());
        else
            setzeSchriftgroesse(w, groesse);
        if (!s.hilfe.isEmpty())
            w->setToolTip(s.hilfe.toString());
        layout->addWidget(w, s.ort, s.anker);
        m_steuer[i] = w;

        // The lists are filled before the action is connected further down, so the index changes
        // that filling causes run no action.
        if (i == int(Steuerposition::pop_Encoding))
            for (const Zeichensatzeintrag &z : zeichensaetze)
                pop_Encoding()->addItem(z.eintrag.toString());
        if (i == int(Steuerposition::pop_preset))
            pop_preset()->addItems(voreinstellungsEintraege());
        if (i == int(Steuerposition::Listbox1)) {
            // The model gets the address of the window's own statement member; both belong to this
            // window and end with it.
            m_modell = new AuszugsModell(this);
            m_modell->setzeAuszug(&m_tabelleninhalt);
            Listbox1()->setModel(m_modell);
        }

        // A member-function action runs on a button's click or on every index change of a combo
        // box, also one made by code such as setzeFormular; other kinds of control ignore it.
        if (const auto aktion = s.aktion) {
            const auto ausfuehren = [this, aktion] { (this->*aktion)(); };
            if (auto *knopf = qobject_cast<QPushButton *>(w))
                connect(knopf, &QPushButton::clicked, this, ausfuehren);
            else if (auto *popup = qobject_cast<QComboBox *>(w))
                connect(popup, &QComboBox::currentIndexChanged, this, ausfuehren);
        }
    }
}

void Fenster1::setzeFokusreihenfolge()
{
    // Ascending tab index; where a text field or the table shares its index
    // with another control, the field comes first.
    const auto &tabelle = fenster1Steuerelemente();
    // Only controls that take focus by Tab enter the chain; the others keep out of it.
    QList<int> reihe;
    for (int i = 0; i < anzahlSteuerelemente; ++i)
        if (m_steuer[i]->focusPolicy() & Qt::TabFocus)
            reihe.append(i);
    // Stable, so controls of equal index and kind keep their table order; of a check box and a
    // text field both at index 5, the field comes first.
    std::stable_sort(reihe.begin(), reihe.end(), [&](int a, int b) {
        const Steuerelement &x = tabelle[a], &y = tabelle[b];
        if (x.tabIndex != y.tabIndex)
            return x.tabIndex < y.tabIndex;
        return istFeldOderTabelle(x) && !istFeldOderTabelle(y);
    });
    // Chains neighbours pairwise: a before b, then b before c, giving one unbroken Tab order.
    for (qsizetype k = 1; k < reihe.size(); ++k)
        setTabOrder(m_steuer[reihe[k - 1]], m_steuer[reihe[k]]);
}

QLineEdit *Fenster1::textfeld(Textfeld feld) const
{
    // Looked up by name once, on the first call, and asserted to be text fields; later calls only
    // index the array.
    static const std::array<int, anzahlTextfelder> nummern = [] {
        std::array<int, anzahlTextfelder> n {};
        for (int i = 0; i < anzahlTextfelder; ++i) {
            n[i] = steuerelementIndex(textfeldName(static_cast<Textfeld>(i)));
            Q_ASSERT(n[i] >= 0 && fenster1Steuerelemente()[n[i]].art == Steuerart::Eingabefeld);
        }
        return n;
    }();
    return steuerelement<Steuerart::Eingabefeld>(Steuerposition(nummern[static_cast<int>(feld)]));
}

Importformular Fenster1::formular() const
{
    Importformular formular;
    for (int i = 0; i < anzahlTextfelder; ++i) {
        const auto feld = static_cast<Textfeld>(i);
        QString text = textfeld(feld)->text();
        // A field that still shows the start of a long value stands for all of it.
        const QString &lang = m_langeWerte[i];
        // A long value shown shortened counts in full only while the field still shows exactly its
        // shortened text; once the user edits it, the edited text is taken.
        formular.text(feld) = !lang.isNull() && text == Text::anzeigeText(lang) ? lang : std::move(text);
    }
    formular.encoding = pop_Encoding()->currentIndex();
    formular.chk_vz = chk_vz()->isChecked();
    formular.chk_neg = chk_neg()->isChecked();
    formular.datumsfolge = m_datumsfolge;
    formular.status = m_status;
    formular.datumsformat = m_datumsformat;
    formular.datenende = m_datenende;
    formular.sollkennzeichen = m_sollkennzeichen;
    formular.habenkennzeichen = m_habenkennzeichen;
    return formular;
}

void Fenster1::setzeFormular(const Importformular &formular)
{
    for (int i = 0; i < anzahlTextfelder; ++i) {
        const auto feld = static_cast<Textfeld>(i);
        const QString &wert = formular.text(feld);
        // Only values longer than Text::anzeigeZeichen are kept; a null string marks a field that
        // shows all of its value, which formular() tests with isNull().
        m_langeWerte[i] = wert.size() > Text::anzeigeZeichen ? wert : QString();
        textfeld(feld)->setText(Text::anzeigeText(wert));
    }
    // An index that names no item (only a hand-edited file holds one) selects the first.
    const bool gueltig = formular.encoding >= -1 && formular.encoding < pop_Encoding()->count();
    pop_Encoding()->setCurrentIndex(gueltig ? formular.encoding : 0);
    chk_vz()->setChecked(formular.chk_vz);
    chk_neg()->setChecked(formular.chk_neg);
    m_datumsfolge = formular.datumsfolge;
    m_status = formular.status;
    m_datumsformat = formular.datumsformat;
    m_datenende = formular.datenende;
    m_sollkennzeichen = formular.sollkennzeichen;
    m_habenkennzeichen = formular.habenkennzeichen;
    // The menu's check mark follows the restored date order.
    Menü::instanz().Datumsfolgeitem(m_datumsfolge)->setChecked(true);
}

void Fenster1::closeEvent(QCloseEvent *ereignis)
{
    if (sendetGerade()) {
        // The window stays open; if the user agrees, it is closed once the current booking has
        // been sent.
        ereignis->ignore();
        if (laufAbbrechenFuer(QStringLiteral("Nach dieser Buchung abbrechen und das Fenster schließen?")))
            m_nachDemSenden = NachDemSenden::Schliessen;
        return;
    }
    // The base class accepts the event; the check below runs Programmende only when the close went
    // through and the program is not already ending.
    QMainWindow::closeEvent(ereignis);
#ifndef Q_OS_MACOS
    // Without a global menu bar closing the window ends the program, and is
    // the usual way to quit here: it keeps the settings as "Ende" does.
    if (ereignis->isAccepted() && !m_beendet)
        Programmende();
#endif
}
