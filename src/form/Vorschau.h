#pragma once

#include <QWidget>

class Fenster1;
class QLabel;
class QPushButton;
class QTableView;
class VorschauModell;

// What a send would hand over, line by line, before anything is sent. Not
// modal and at most one; closing it destroys it. It shows a snapshot of the
// main window's form and statement, taken when it opens and again on
// "Aktualisieren".
class Vorschau : public QWidget
{
    Q_OBJECT

public:
    // The open window, or none.
    static Vorschau *instanz();
    // The open window or a new one, built anew and brought to the front.
    static Vorschau *zeigen(Fenster1 &fenster);

    // Builds the preview again from the main window as it is now.
    void aktualisieren();

    QLabel *zusammenfassung() const { return m_zusammenfassung; }
    QPushButton *aktualisierenKnopf() const { return m_aktualisieren; }
    QTableView *tabelle() const { return m_tabelle; }
    VorschauModell *modell() const { return m_modell; }

private:
    explicit Vorschau(Fenster1 &fenster);

    Fenster1 &m_fenster;
    QLabel *m_zusammenfassung;
    QPushButton *m_aktualisieren;
    QTableView *m_tabelle;
    VorschauModell *m_modell;
};
