#pragma once

#include <QByteArray>
#include <QIODevice>

#include <algorithm>
#include <cstring>

// A heading and an account's lines read as one device, so that loading a
// table does not first join them into a copy as large as the table.
class Tabellenquelle : public QIODevice
{
public:
    Tabellenquelle(QByteArray kopf, QByteArray zeilen)
        : m_kopf(std::move(kopf))
        , m_zeilen(std::move(zeilen))
    {
    }

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_kopf.size() + m_zeilen.size(); }

protected:
    qint64 readData(char *ziel, qint64 hoechstens) override
    {
        const qint64 von = pos();
        qint64 gelesen = 0;
        for (const QByteArray *teil : { &m_kopf, &m_zeilen }) {
            const qint64 anfang = teil == &m_kopf ? 0 : m_kopf.size();
            const qint64 ab = std::max<qint64>(von + gelesen - anfang, 0);
            if (ab >= teil->size() || gelesen >= hoechstens)
                continue;
            const qint64 anzahl = std::min<qint64>(teil->size() - ab, hoechstens - gelesen);
            std::memcpy(ziel + gelesen, teil->constData() + ab, size_t(anzahl));
            gelesen += anzahl;
        }
        return gelesen;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_kopf;
    QByteArray m_zeilen; // shared with the account's, never copied
};
