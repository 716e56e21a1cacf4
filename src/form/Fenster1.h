#pragma once

#include "booking/Buchungslauf.h"
#include "bridge/Skriptbruecke.h"
#include "form/Fenster1Steuerelemente.h"
#include "importform/Importformular.h"
#include "layouts/Bankformatfrage.h"
#include "layouts/Bankformatsammlung.h"
#include "layouts/Dateiprobe.h"
#include "statement/Kontoauszug.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTableView>

#include <array>
#include <optional>

class AuszugsModell;
class Plattform;
class QMenu;
class Sendelauf;

// The Qt class of each kind of control.
template <Steuerart> struct Steuerklasse;
template <> struct Steuerklasse<Steuerart::Knopf>
{
    using Typ = QPushButton;
};
template <> struct Steuerklasse<Steuerart::Beschriftung>
{
    using Typ = QLabel;
};
template <> struct Steuerklasse<Steuerart::Eingabefeld>
{
    using Typ = QLineEdit;
};
template <> struct Steuerklasse<Steuerart::Tabelle>
{
    using Typ = QTableView;
};
template <> struct Steuerklasse<Steuerart::Klappliste>
{
    using Typ = QComboBox;
};
template <> struct Steuerklasse<Steuerart::Ankreuzfeld>
{
    using Typ = QCheckBox;
};

// The main window: the import form, the statement table and the commands.
// It exists at most once. Everything that blocks or ends the program goes
// through the Plattform it is given, every script through its Skriptbruecke.
class Fenster1 : public QMainWindow
{
    Q_OBJECT

public:
    Fenster1(Plattform &plattform, const Skriptbruecke &skripte, QWidget *eltern = nullptr);
    ~Fenster1() override;

    // The open main window, or none.
    static Fenster1 *instanz();
    // The open main window, created when there is none; it is destroyed when closed.
    static Fenster1 &instanz(Plattform &plattform, const Skriptbruecke &skripte);

    // One accessor per control, named like it and typed by its kind: QLabel *Label2() const.
#define FENSTER1_ZUGRIFF(kennung, sorte)                                                                     \
    Steuerklasse<Steuerart::sorte>::Typ *kennung() const                                                     \
    {                                                                                                        \
        return steuerelement<Steuerart::sorte>(Steuerposition::kennung);                                     \
    }
    FENSTER1_STEUERELEMENTE(FENSTER1_ZUGRIFF)
#undef FENSTER1_ZUGRIFF

    // The text field that holds `feld`.
    QLineEdit *textfeld(Textfeld feld) const;

    // The import form: the 19 text fields, pop_Encoding, chk_vz and chk_neg,
    // and what only the menu or a bank layout sets: the "/" order, the status rule.
    Importformular formular() const;
    void setzeFormular(const Importformular &formular);

    // Window state besides the controls.
    QString f; // the chosen statement file, empty for none
    Kontoauszug auszug; // zeilen, anz_zeilen, anz_spalten, trennzeichen
    QString kontoname; // the stored account index, until the account list is filled
    bool finoxabuchungsliste = false;

    // What a run or a preview works on: the form as it is now and the loaded
    // statement, referenced, not copied.
    Laufeingabe laufeingabe() const;
    // True while bookings are being handed over.
    bool sendetGerade() const { return m_lauf != nullptr; }

    // The items of the shared menu bar Menü.
    QAction *AblageÖffnen() const;
    QAction *AblageVorschau() const;
    QMenu *AblageBankformatAnwenden() const;
    QAction *AblageBankformatSichern() const;
    QMenu *AblageDatumsfolge() const;
    QAction *FileQuit() const;
    QAction *AboutMenue() const;
    QAction *EditUndo() const;
    QAction *UntitledMenu1() const;
    QAction *EditCut() const;
    QAction *EditCopy() const;
    QAction *EditPaste() const;
    QAction *EditClear() const;

    // Opening: the settings into the form, then the account list from the
    // accounting application; without one, a message and the quit.
    void Event_Open();
    // Shows the window and runs Event_Open once it has been drawn, so that
    // the user never sees an empty frame while the account names come.
    void oeffnen();
    // The one way out that keeps the settings: write them, then quit.
    void Programmende();

    // Shows the open dialog and keeps its answer in f, also an empty one;
    // a chosen file's name goes to StaticText3.
    void Dateiauswahl();
    // Reads the file in f into the statement and the table, with the
    // separator, encoding and column width of the form.
    void Laden();
    // Heads the table's columns after the column numbers of the form.
    void Spaltennamen();

    // The booking run over the loaded statement; "Fehler" when it failed,
    // otherwise empty.
    QString buchung_erzeugen();
    QString Betrag_reinigen(QStringView text) const;

    // Handlers of the controls.
    void btn_quit_Action();
    void btn_save_Action();
    void btn_datei_Action();
    void PushButton1_Action();
    void pop_preset_Change();
    void Spaltennamen_benennen_Action();

    // Menu handlers; true tells the menu bar that the item has been handled.
    bool _FileQuit_Action();
    bool _AblageÖffnen_Action();
    // Opens the preview of what a send would hand over, built anew.
    bool _AblageVorschau_Action();
    // Saves the form as a layout of the user's own, under a name asked for,
    // recognised by the loaded file's heading.
    bool _AblageBankformatSichern_Action();
    // Fills the form with the layout and reads the file again
    // where its encoding or separator changes.
    bool _AblageBankformatAnwenden_Action(const Bankformat &format);
    bool _Datumsfolge_Action(Datumsfolge folge);
    // Which layout fills the form and how it came there, for the preview;
    // empty when none does.
    QString bankformatVermerk() const;
    // Registers the menu handlers and the menu enabling with Menü.
    void AddMenuHandlers();
    void Event_EnableMenuItems();

protected:
    void closeEvent(QCloseEvent *ereignis) override;
    void paintEvent(QPaintEvent *ereignis) override;

private:
    template <Steuerart sorte> typename Steuerklasse<sorte>::Typ *steuerelement(Steuerposition nr) const
    {
        return static_cast<typename Steuerklasse<sorte>::Typ *>(m_steuer[static_cast<int>(nr)]);
    }
    void erzeugeSteuerelemente();
    void setzeFokusreihenfolge();
    // The booking run with its progress window; shows the run's message.
    Laufergebnis senden(const Laufeingabe &eingabe);
    // A quit or close asked for during a send, carried out once it has ended.
    void nachDemSenden();
    // Whether a quit or close that comes during a send may stop it first.
    bool laufAbbrechenFuer(const QString &frage);

    // The load itself, without the encoding question; false when it failed.
    bool auszugLesen();
    // After a load, where the form does not fit the file: a recognised
    // layout, or a proposal; where it fits, the layout is only named. True
    // when a question settled the load, so that no question about the
    // encoding follows.
    bool bankformatNachDemLaden();
    Formularstand formularstand() const;
    // The file's name in StaticText3, with the layout that fills or fits the
    // form beside it and its note as the tool tip.
    void dateinameZeigen();
    void bankformatUebernehmen(const Bankformat &format, Bankformatherkunft herkunft);
    // Both folders of layouts; a file that cannot be read is named once.
    Bankformatsammlung bankformate(bool fehlerZeigen = true);
    // One item per layout in "Bankformat anwenden", read anew each time.
    void bankformatmenueFuellen();

    Plattform &m_plattform;
    Skriptbruecke m_skripte;
    bool m_beendet = false; // the quit has been requested
    bool m_einstellungenUnlesbar = false; // the settings file existed but could not be read
    bool m_oeffnenNachDemZeichnen = false;
    Sendelauf *m_lauf = nullptr; // the send under way
    enum class NachDemSenden { Nichts, Beenden, Schliessen };
    NachDemSenden m_nachDemSenden = NachDemSenden::Nichts;
    AuszugsModell *m_modell;
    // What the table shows: the last load, sharing its lines with auszug. A
    // load that stops at a missing file changes auszug's separator but not
    // the table.
    Kontoauszug m_tabelleninhalt;
    std::array<QWidget *, anzahlSteuerelemente> m_steuer {};
    Datumsfolge m_datumsfolge = Datumsfolge::Automatisch;
    Statusregel m_status;
    // What only a layout sets besides the status rule: its date form and its
    // debit and credit indicators, where its table ends.
    QString m_datumsformat;
    QString m_datenende;
    QStringList m_sollkennzeichen;
    QStringList m_habenkennzeichen;
    Dateiprobe m_dateiprobe; // the start of the file loaded last
    struct Bankformatstand
    {
        Bankformat format;
        Bankformatherkunft herkunft;
    };
    std::optional<Bankformatstand> m_bankformat; // the layout the form was filled with
    QStringList m_bankformatfehlerGezeigt;
    // The whole value of each text field that shows only its start; null for
    // the others. Laying out a value of millions of characters freezes a field.
    std::array<QString, anzahlTextfelder> m_langeWerte;
};
