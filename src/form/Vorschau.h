#pragma once

#include <QWidget>

#include <memory>

class Buchungsvorschau;
class Fenster1;
struct Laufeingabe;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;
class QTimer;
class VorschauModell;

// What a send would hand over, line by line, before anything is sent. Not
// modal and at most one; closing it destroys it. It shows a snapshot of the
// main window's form and statement, taken when it opens and again on
// "Aktualisieren". The preview is built in a thread of its own: the first
// lines show as soon as they are evaluated, the rest and the summary follow,
// with progress and "Abbrechen" meanwhile.
class Vorschau : public QWidget
{
    Q_OBJECT

public:
    ~Vorschau() override;

    // The open window, or none.
    static Vorschau *instanz();
    // The open window or a new one, built anew and brought to the front.
    static Vorschau *zeigen(Fenster1 &fenster);

    // Builds the preview again from the main window as it is now; a
    // building under way is stopped first.
    void aktualisieren();
    // True from aktualisieren() until the whole preview and its summary show.
    bool wirdAufgebaut() const { return m_aufbau != nullptr; }

    QLabel *zusammenfassung() const { return m_zusammenfassung; }
    QPushButton *aktualisierenKnopf() const { return m_aktualisieren; }
    QProgressBar *fortschritt() const { return m_fortschritt; }
    QPushButton *abbrechenKnopf() const { return m_abbrechen; }
    QTableView *tabelle() const { return m_tabelle; }
    VorschauModell *modell() const { return m_modell; }

private:
    struct Aufbau;
    struct Abschluss;

    explicit Vorschau(Fenster1 &fenster);

    // The summary and the journal's word on a built preview; in the
    // building's thread.
    static Abschluss abschliessen(
        const Laufeingabe &eingabe, std::shared_ptr<const Buchungsvorschau> vorschau);
    void anfangZeigen(quint64 nummer, std::shared_ptr<const Buchungsvorschau> anfang);
    void fertig(quint64 nummer, const Abschluss &abschluss);
    void fortschrittZeigen();
    // Stops the building under way and waits for it; what it still sends is dropped.
    void anhalten();

    Fenster1 &m_fenster;
    QLabel *m_zusammenfassung;
    QPushButton *m_aktualisieren;
    QProgressBar *m_fortschritt;
    QPushButton *m_abbrechen;
    QTableView *m_tabelle;
    VorschauModell *m_modell;
    QTimer *m_takt;
    std::unique_ptr<Aufbau> m_aufbau;
    quint64 m_nummer = 0; // of the latest building; results of earlier ones are dropped
    bool m_anfangGezeigt = false; // the table shows the first lines of the latest building
    QString m_bankformatVermerk; // which layout fills the form, for the summary
};
