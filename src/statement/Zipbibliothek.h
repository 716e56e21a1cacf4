#pragma once

#include <QString>

#include <zip.h>

// The functions of libzip that reading a zip of camt files needs. On Linux
// libzip is loaded only when the first zip is read: it brings a library of
// cryptography whose loading every start of the program would pay for,
// though most statements are no zip. macOS links it, so that the bundle
// carries it.
struct Zipbibliothek
{
    decltype(&zip_error_init) error_init;
    decltype(&zip_error_fini) error_fini;
    decltype(&zip_error_strerror) error_strerror;
    decltype(&zip_source_buffer_create) source_buffer_create;
    decltype(&zip_source_free) source_free;
    decltype(&zip_open_from_source) open_from_source;
    decltype(&zip_discard) discard;
    decltype(&zip_get_num_entries) get_num_entries;
    decltype(&zip_stat_index) stat_index;
    decltype(&zip_fopen_index) fopen_index;
    decltype(&zip_fread) fread;
    decltype(&zip_fclose) fclose;
    decltype(&zip_strerror) strerror;
    decltype(&zip_file_strerror) file_strerror;

    // Null when libzip cannot be loaded; `fehler` then says why, in German.
    static const Zipbibliothek *laden(QString &fehler);
};
