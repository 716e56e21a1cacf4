// Reading an odd 50 MB settings file: many short lines with keys and junk,
// then one long line without a line end. Prints the time per pass.
#include "Kernanteil.h"
#include "settings/Einstellungsdatei.h"

#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>

int main()
{
    const QByteArray block(
        "Datum:1\r\nirgendwas: M\xC3\xBCll\xff\xfe\nkomm1:x:y\r\x01\x02\nSpaltenname:abc\n");
    QByteArray inhalt = block.repeated(45'000'000 / block.size());
    inhalt += "Datum:ende\nSpaltenname:";
    inhalt += QByteArray(5'000'000, 'z');

    qint64 besteZeit = -1;
    Kernanteil besterKern;
    for (int durchlauf = 0; durchlauf < 5; ++durchlauf) {
        Importformular formular;
        QString kontoname;
        const Kernanteil vorher = Kernanteil::bisher();
        QElapsedTimer uhr;
        uhr.start();
        wendeEinstellungenAn(inhalt, formular, kontoname);
        const qint64 zeit = uhr.elapsed();
        const Kernanteil kern = Kernanteil::bisher() - vorher;
        besterKern = besteZeit < 0 ? kern : besterKern.kleinster(kern);
        besteZeit = besteZeit < 0 ? zeit : std::min(besteZeit, zeit);
    }
    QTextStream(stdout) << "wendeEinstellungenAn, " << inhalt.size() / 1'000'000 << " MB: best of 5 "
                        << besteZeit << " ms (" << (besteZeit > 0 ? inhalt.size() / 1000 / besteZeit : 0)
                        << " MB/s), " << besterKern.text() << '\n';
    return 0;
}
