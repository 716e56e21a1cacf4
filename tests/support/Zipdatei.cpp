#include "Zipdatei.h"

#include <zip.h>

// Builds the archive in a growable memory source that outlives zip_close. Each member is added
// from the caller's buffer, optionally encrypted with AES-256, and the finished bytes are then
// read back out of that source in 4096-byte pieces.
QByteArray zipMit(const QList<QPair<QString, QByteArray>> &mitglieder, const char *passwort)
{
    zip_error_t fehler;
    zip_error_init(&fehler);
    zip_source_t *quelle = zip_source_buffer_create(nullptr, 0, 0, &fehler);
    // Without this reference, zip_close would free the source along with the archive and its bytes
    // could not be read; zip_source_free drops it at the end.
    zip_source_keep(quelle);
    zip_t *archiv = zip_open_from_source(quelle, ZIP_TRUNCATE, &fehler);
    for (const auto &[name, inhalt] : mitglieder) {
        zip_source_t *daten = zip_source_buffer(archiv, inhalt.constData(), zip_uint64_t(inhalt.size()), 0);
        const zip_int64_t index = zip_file_add(archiv, name.toUtf8().constData(), daten, ZIP_FL_ENC_UTF_8);
        if (passwort)
            zip_file_set_encryption(archiv, zip_uint64_t(index), ZIP_EM_AES_256, passwort);
    }
    zip_close(archiv);
    QByteArray ergebnis;
    if (zip_source_open(quelle) == 0) {
        char stueck[4096];
        zip_int64_t n;
        while ((n = zip_source_read(quelle, stueck, sizeof stueck)) > 0)
            ergebnis.append(stueck, qsizetype(n));
        zip_source_close(quelle);
    }
    zip_source_free(quelle);
    zip_error_fini(&fehler);
    return ergebnis;
}
