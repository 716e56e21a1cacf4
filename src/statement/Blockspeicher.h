#pragma once

#include <QtGlobal>

#include <cstddef>
#include <vector>

// Room for the many small pieces of a loaded statement in a few large blocks,
// handed out in order and freed all at once. A piece never moves once handed
// out. Each block is twice the size of the one before, so a statement of any
// size needs few of them, and a good first size (from the file's size) makes
// one enough. On Linux a block from 1 MiB on is a mapping of whole 2 MiB pages
// on a 2 MiB boundary that asks for huge pages: one page fault per 2 MiB
// instead of 512, which is what filling fresh memory costs most on a virtual
// machine.
class Blockspeicher
{
public:
    Blockspeicher() = default;
    Blockspeicher(const Blockspeicher &) = delete;
    Blockspeicher &operator=(const Blockspeicher &) = delete;
    Blockspeicher(Blockspeicher &&anderer) noexcept;
    Blockspeicher &operator=(Blockspeicher &&anderer) noexcept;
    ~Blockspeicher();

    // The size of the next block, when it is larger than growth would give.
    void erwarte(qsizetype bytes);
    // `bytes` of room (at least one byte of address even for 0), valid until
    // the store is emptied or destroyed.
    char *anfordern(qsizetype bytes)
    {
        if (bytes > m_frei || !m_naechstes)
            neuerBlock(bytes);
        char *const stelle = m_naechstes;
        m_naechstes += bytes;
        m_frei -= bytes;
        return stelle;
    }
    // Frees every block.
    void leeren();

    qsizetype bloecke() const { return qsizetype(m_bloecke.size()); }
    // The bytes of all blocks together, used or not.
    qsizetype groesse() const;

    // One block of its own, of such memory, for one large array; given back
    // with the same size.
    static void *einzelblock(qsizetype bytes) { return holen(bytes).anfang; }
    static void einzelblockFreigeben(void *anfang, qsizetype bytes);

private:
    struct Block
    {
        char *anfang;
        qsizetype groesse;
        bool abgebildet; // a mapping of its own, not from the heap
    };

    void neuerBlock(qsizetype mindestens);
    static Block holen(qsizetype groesse);
    static void freigeben(const Block &block);

    std::vector<Block> m_bloecke;
    char *m_naechstes = nullptr;
    qsizetype m_frei = 0;
    qsizetype m_erwartet = 0;
};

// A std::vector's memory as one such block: the line index of a large
// statement fills huge pages like its texts.
template <typename T> struct Blockallokator
{
    using value_type = T;

    Blockallokator() = default;
    template <typename U> Blockallokator(const Blockallokator<U> &) noexcept { }

    T *allocate(std::size_t n)
    {
        return static_cast<T *>(Blockspeicher::einzelblock(qsizetype(n * sizeof(T))));
    }
    void deallocate(T *p, std::size_t n) noexcept
    {
        Blockspeicher::einzelblockFreigeben(p, qsizetype(n * sizeof(T)));
    }

    template <typename U> bool operator==(const Blockallokator<U> &) const noexcept { return true; }
};
