// kontenmappe: a local account book that stands in for the accounting
// application where it does not exist. The program's two scripts call it.

#include "Befehle.h"
#include "Fehler.h"

#include <iostream>
#include <string>
#include <vector>

namespace {

const char *const hilfe = R"(Aufruf: kontenmappe BEFEHL [WERTE…]

Eine lokale Kontenmappe für Finoxa CSV-Import, wo Finoxa selbst fehlt.

Befehle:
  anlegen KONTO…     legt die Kontenmappe mit diesen Konten an, in dieser
                     Reihenfolge; eine vorhandene bleibt unverändert
  konten             gibt die Kontennamen aus, getrennt durch „, “; gibt
                     nichts aus, wenn es keine Kontenmappe gibt
  buchen DATUM VALUTA BETRAG VON AN KATEGORIE KLIENT KOMMENTAR SELBSTDEFINIERT
                     bucht eine Buchung aus genau neun Werten, die so
                     gespeichert werden, wie sie kommen. Sind VON und AN
                     beide leer oder besteht BETRAG nur aus Nullen, wird
                     nichts gebucht, und das gilt als Erfolg. VON und AN
                     müssen Konten der Kontenmappe oder „Unbekannt“ sein,
                     BETRAG nur aus Ziffern bestehen (Hundertstel, ohne
                     Vorzeichen)
  buchungen          listet die Buchungen in der Reihenfolge, in der sie
                     gebucht wurden: eine je Zeile, die neun Felder durch
                     Tabulatoren getrennt; Backslash, Tabulator,
                     Wagenrücklauf und Zeilenvorschub in einem Feld stehen
                     als \\, \t, \r und \n
  --hilfe, --help    zeigt diese Hilfe

Ort der Kontenmappe: $FINOXA_KONTENMAPPE, wenn gesetzt, sonst
$XDG_DATA_HOME/Finoxa/Kontenmappe.sqlite (ohne XDG_DATA_HOME:
~/.local/share/Finoxa/Kontenmappe.sqlite).

Rückgabewert: 0 bei Erfolg, 1 bei Fehler oder abgelehnter Buchung,
2 bei falschem Aufruf.
)";

int unbekannt(const std::string &befehl)
{
    std::cerr << "kontenmappe: Unbekannter Befehl „" << befehl << "“. Hilfe: kontenmappe --hilfe\n";
    return aufruffehler;
}

} // namespace

// Dispatches on the first argument and maps the outcome to an exit status: 0 on success, the
// status carried by a Fehler, 1 for other exceptions and 2 for calling errors.
int main(int argc, char *argv[])
{
    // Without a command there is nothing to dispatch, so the short usage line goes to stderr with
    // status 2.
    if (argc < 2) {
        std::cerr << "Aufruf: kontenmappe anlegen|konten|buchen|buchungen … (Hilfe: kontenmappe --hilfe)\n";
        return aufruffehler;
    }
    const std::string befehl = argv[1];
    // Holds everything after the command name, and is empty when only the command is given.
    const std::vector<std::string> argumente(argv + 2, argv + argc);

    try {
        if (befehl == "--hilfe" || befehl == "--help") {
            std::cout << hilfe;
            return 0;
        }
        if (befehl == "anlegen")
            return anlegen(argumente);
        if (befehl == "konten")
            return konten(argumente);
        if (befehl == "buchen")
            return buchen(argumente);
        if (befehl == "buchungen")
            return buchungen(argumente);
        // An unknown command returns status 2 without throwing.
        return unbekannt(befehl);
    } catch (const Fehler &fehler) {
        std::cerr << "kontenmappe: " << fehler.what() << '\n';
        return fehler.status;
    } catch (const std::exception &fehler) {
        std::cerr << "kontenmappe: " << fehler.what() << '\n';
        return 1;
    }
}
