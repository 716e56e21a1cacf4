/*
 * Opens the journal for reading, reads its runs and shows them in a read-only table, one row per
 * run, inside a dialog on the stack. When opening or reading fails, only the message is shown.
 * Label, table and button box end up as children of the dialog through its layout, so all of them
 * go with it when zeigen returns.
 */
#include "form/Importprotokoll.h"

#include "form/Plattform.h"
#include "journal/Journal.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

void Importprotokoll::zeigen(Plattform &plattform, QWidget *eltern)
{
    Journal journal;
    const Ergebnis<void> geoeffnet = journal.oeffnen(journalPfad(), Journal::Zugriff::Lesen);
    // A failed open is carried over as a Fehler with the same message, so the one check below
    // covers both failures.
    const Ergebnis<QList<Laufeintrag>> laeufe
        = geoeffnet.ok() ? journal.laeufe() : Fehler { geoeffnet.meldung() };
    if (!laeufe.ok()) {
        plattform.meldung(eltern, laeufe.meldung());
        return;
    }

    QDialog fenster(eltern);
    fenster.setObjectName(QStringLiteral("Importprotokoll"));
    fenster.setWindowTitle(QStringLiteral("Importprotokoll"));
    auto *layout = new QVBoxLayout(&fenster);
    // Both texts name the journal's path, so an empty list still tells where the file lies.
    auto *ort = new QLabel(laeufe.wert().isEmpty()
            ? QStringLiteral("Noch keine Läufe. Das Importprotokoll liegt in „%1“.").arg(journal.pfad())
            : QStringLiteral("Läufe aus „%1“, neueste zuerst.").arg(journal.pfad()));
    ort->setWordWrap(true);
    ort->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(ort);

    const QStringList titel = laufSpaltentitel();
    // Created without a parent; addWidget below makes it a child of the dialog.
    auto *tabelle = new QTableWidget(int(laeufe.wert().size()), int(titel.size()));
    tabelle->setObjectName(QStringLiteral("laeufe"));
    tabelle->setHorizontalHeaderLabels(titel);
    tabelle->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabelle->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabelle->verticalHeader()->hide();
    for (int zeile = 0; zeile < laeufe.wert().size(); ++zeile) {
        const QStringList texte = laufTexte(laeufe.wert().at(zeile));
        // A run with fewer texts than there are titles leaves its last cells empty.
        for (int spalte = 0; spalte < texte.size(); ++spalte) {
            auto *zelle = new QTableWidgetItem(texte[spalte]);
            // The counts right-aligned, as numbers are.
            if (spalte == 3 || spalte == 4)
                zelle->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            tabelle->setItem(zeile, spalte, zelle);
        }
    }
    tabelle->resizeColumnsToContents();
    layout->addWidget(tabelle);

    auto *knoepfe = new QDialogButtonBox(QDialogButtonBox::Close);
    QObject::connect(knoepfe, &QDialogButtonBox::rejected, &fenster, &QDialog::reject);
    layout->addWidget(knoepfe);
    fenster.resize(720, 400);
    plattform.modalZeigen(&fenster);
}
