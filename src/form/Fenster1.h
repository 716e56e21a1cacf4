#pragma once

#include "booking/Buchungslauf.h"
#include "form/Fenster1Steuerelemente.h"
#include "importform/Importformular.h"
#include "statement/Kontoauszug.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTableView>

#include <array>

class AuszugsModell;
class Plattform;
class Sendelauf;

// The main window: the import form, the statement table and the commands.
// It exists at most once. Everything that blocks or ends the program goes
// through the Plattform it is given.
class Fenster1 : public QMainWindow
{
    Q_OBJECT

public:
    explicit Fenster1(Plattform &plattform, QWidget *eltern = nullptr);
    ~Fenster1() override;

    // The open main window, or none.
    static Fenster1 *instanz();
    // The open main window, created when there is none; it is destroyed when closed.
    static Fenster1 &instanz(Plattform &plattform);

    // clang-format off
    QPushButton *btn_quit() const { return steuer<QPushButton>(St::btn_quit); }
    QPushButton *btn_save() const { return steuer<QPushButton>(St::btn_save); }
    QPushButton *btn_datei() const { return steuer<QPushButton>(St::btn_datei); }
    QLabel *StaticText1() const { return steuer<QLabel>(St::StaticText1); }
    QLabel *StaticText2() const { return steuer<QLabel>(St::StaticText2); }
    QLabel *StaticText3() const { return steuer<QLabel>(St::StaticText3); }
    QLabel *StaticText5() const { return steuer<QLabel>(St::StaticText5); }
    QTableView *Listbox1() const { return steuer<QTableView>(St::Listbox1); }
    QLineEdit *ed_datum() const { return steuer<QLineEdit>(St::ed_datum); }
    QLabel *Label1() const { return steuer<QLabel>(St::Label1); }
    QLabel *StaticText11() const { return steuer<QLabel>(St::StaticText11); }
    QLineEdit *ed_betrag() const { return steuer<QLineEdit>(St::ed_betrag); }
    QLabel *Label2() const { return steuer<QLabel>(St::Label2); }
    QLabel *Label3() const { return steuer<QLabel>(St::Label3); }
    QLineEdit *ed_klient() const { return steuer<QLineEdit>(St::ed_klient); }
    QLineEdit *ed_kategorie() const { return steuer<QLineEdit>(St::ed_kategorie); }
    QLabel *Label4() const { return steuer<QLabel>(St::Label4); }
    QLineEdit *ed_komm1() const { return steuer<QLineEdit>(St::ed_komm1); }
    QLabel *Label5() const { return steuer<QLabel>(St::Label5); }
    QLineEdit *ed_valuta() const { return steuer<QLineEdit>(St::ed_valuta); }
    QLabel *Label6() const { return steuer<QLabel>(St::Label6); }
    QLineEdit *ed_komm2() const { return steuer<QLineEdit>(St::ed_komm2); }
    QLabel *Label7() const { return steuer<QLabel>(St::Label7); }
    QLabel *Label8() const { return steuer<QLabel>(St::Label8); }
    QLineEdit *ed_komm3() const { return steuer<QLineEdit>(St::ed_komm3); }
    QLineEdit *ed_komm4() const { return steuer<QLineEdit>(St::ed_komm4); }
    QLabel *Label9() const { return steuer<QLabel>(St::Label9); }
    QLineEdit *ed_separator() const { return steuer<QLineEdit>(St::ed_separator); }
    QLabel *Label10() const { return steuer<QLabel>(St::Label10); }
    QLabel *StaticText51() const { return steuer<QLabel>(St::StaticText51); }
    QLineEdit *ed_startpos() const { return steuer<QLineEdit>(St::ed_startpos); }
    QLabel *Label11() const { return steuer<QLabel>(St::Label11); }
    QLineEdit *ed_ignore() const { return steuer<QLineEdit>(St::ed_ignore); }
    QLabel *Label12() const { return steuer<QLabel>(St::Label12); }
    QLineEdit *ed_breite() const { return steuer<QLineEdit>(St::ed_breite); }
    QLabel *Label13() const { return steuer<QLabel>(St::Label13); }
    QCheckBox *chk_neg() const { return steuer<QCheckBox>(St::chk_neg); }
    QPushButton *PushButton1() const { return steuer<QPushButton>(St::PushButton1); }
    QLabel *StaticText21() const { return steuer<QLabel>(St::StaticText21); }
    QComboBox *pop_Encoding() const { return steuer<QComboBox>(St::pop_Encoding); }
    QLineEdit *ed_soll() const { return steuer<QLineEdit>(St::ed_soll); }
    QLabel *Label14() const { return steuer<QLabel>(St::Label14); }
    QLabel *Label15() const { return steuer<QLabel>(St::Label15); }
    QComboBox *pop_preset() const { return steuer<QComboBox>(St::pop_preset); }
    QComboBox *pop_konten() const { return steuer<QComboBox>(St::pop_konten); }
    QLineEdit *ed_soll_haben() const { return steuer<QLineEdit>(St::ed_soll_haben); }
    QLabel *Label16() const { return steuer<QLabel>(St::Label16); }
    QLabel *Label17() const { return steuer<QLabel>(St::Label17); }
    QLabel *Label18() const { return steuer<QLabel>(St::Label18); }
    QLineEdit *ed_datumvon() const { return steuer<QLineEdit>(St::ed_datumvon); }
    QLineEdit *ed_datumbis() const { return steuer<QLineEdit>(St::ed_datumbis); }
    QPushButton *Spaltennamen_benennen() const { return steuer<QPushButton>(St::Spaltennamen_benennen); }
    QLabel *StaticText211() const { return steuer<QLabel>(St::StaticText211); }
    QLineEdit *ed_selbstdef() const { return steuer<QLineEdit>(St::ed_selbstdef); }
    QLabel *StaticText2111() const { return steuer<QLabel>(St::StaticText2111); }
    QLineEdit *ed_spaltenname() const { return steuer<QLineEdit>(St::ed_spaltenname); }
    QCheckBox *chk_vz() const { return steuer<QCheckBox>(St::chk_vz); }
    // clang-format on

    // The text field that holds `feld`.
    QLineEdit *textfeld(Textfeld feld) const;

    // The import form: the 19 text fields, pop_Encoding, chk_vz and chk_neg.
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
    // Registers the menu handlers and the menu enabling with Menü.
    void AddMenuHandlers();
    void Event_EnableMenuItems();

protected:
    void closeEvent(QCloseEvent *ereignis) override;
    void paintEvent(QPaintEvent *ereignis) override;

private:
    template <typename T> T *steuer(int nr) const { return static_cast<T *>(m_steuer[nr]); }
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

    Plattform &m_plattform;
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
    // The whole value of each text field that shows only its start; null for
    // the others. Laying out a value of millions of characters freezes a field.
    std::array<QString, anzahlTextfelder> m_langeWerte;
};
