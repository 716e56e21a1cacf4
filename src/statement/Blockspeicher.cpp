/*
 * Implements a bump allocator: the inline anfordern hands out room from the current block and
 * calls neuerBlock() when the request does not fit in what is left. holen() and freigeben() are
 * the only places memory is taken and given back. They use the heap, or on Linux an aligned
 * huge-page mapping for large blocks. The moves hand over the block list and the cursor, so each
 * block is freed by exactly one object. einzelblock() and einzelblockFreigeben() use the same two
 * functions for one array, whose size the caller must give again on release because no Block
 * record is kept for it.
 */
#include "statement/Blockspeicher.h"

#include <algorithm>
#include <new>
#include <utility>

#ifdef Q_OS_LINUX
#include <cstdint>
#include <sys/mman.h>
#endif

namespace {

// The size of the first block when nothing is expected.
constexpr qsizetype kleinsterBlock = 64 * 1024;
constexpr qsizetype grosseSeite = 2 * 1024 * 1024;

#ifdef Q_OS_LINUX
// From here on a block is a mapping of huge pages: at most half of its first
// page stays unused.
constexpr qsizetype abbildenAb = grosseSeite / 2;

// Rounds up to whole 2 MiB pages: 3 MiB gives 4 MiB, 2 MiB stays 2 MiB.
qsizetype ganzeSeiten(qsizetype groesse) { return (groesse + grosseSeite - 1) / grosseSeite * grosseSeite; }
#endif

} // namespace

Blockspeicher::Blockspeicher(Blockspeicher &&anderer) noexcept
    : m_bloecke(std::move(anderer.m_bloecke))
    , m_naechstes(std::exchange(anderer.m_naechstes, nullptr))
    , m_frei(std::exchange(anderer.m_frei, 0))
    , m_erwartet(std::exchange(anderer.m_erwartet, 0))
{
    // A moved-from std::vector is only valid, not surely empty. Clearing it means the source's
    // destructor frees nothing it gave away.
    anderer.m_bloecke.clear();
}

Blockspeicher &Blockspeicher::operator=(Blockspeicher &&anderer) noexcept
{
    // Without this check, leeren() would free the very blocks about to be kept.
    if (this != &anderer) {
        // Own blocks are freed before the other's are taken over, or they would be lost.
        leeren();
        m_bloecke = std::move(anderer.m_bloecke);
        anderer.m_bloecke.clear();
        m_naechstes = std::exchange(anderer.m_naechstes, nullptr);
        m_frei = std::exchange(anderer.m_frei, 0);
        m_erwartet = std::exchange(anderer.m_erwartet, 0);
    }
    return *this;
}

Blockspeicher::~Blockspeicher() { leeren(); }

// Only the largest expectation counts, and neuerBlock() uses it up on the next block.
void Blockspeicher::erwarte(qsizetype bytes) { m_erwartet = std::max(m_erwartet, bytes); }

// m_erwartet is kept, so an expectation set before emptying still shapes the next block.
void Blockspeicher::leeren()
{
    for (const Block &block : m_bloecke)
        freigeben(block);
    m_bloecke.clear();
    m_naechstes = nullptr;
    m_frei = 0;
}

qsizetype Blockspeicher::groesse() const
{
    qsizetype summe = 0;
    for (const Block &block : m_bloecke)
        summe += block.groesse;
    return summe;
}

void Blockspeicher::neuerBlock(qsizetype mindestens)
{
    // Each new block is double the last one. The room left in the old block stays unused until
    // leeren().
    const qsizetype wachstum = m_bloecke.empty() ? kleinsterBlock : 2 * m_bloecke.back().groesse;
    // A 200 KiB request after one 64 KiB block gives max(200 KiB, 128 KiB) = 200 KiB, and the next
    // growth is then 400 KiB. The 1 gives even a zero-byte first request a real block.
    const qsizetype groesse = std::max({ mindestens, wachstum, m_erwartet, qsizetype(1) });
    m_erwartet = 0;
    const Block block = holen(groesse);
    m_bloecke.push_back(block);
    m_naechstes = block.anfang;
    m_frei = block.groesse;
}

#ifdef Q_OS_LINUX

Blockspeicher::Block Blockspeicher::holen(qsizetype groesse)
{
    // Below 1 MiB the heap is used.
    if (groesse < abbildenAb)
        return { new char[std::size_t(groesse)], groesse, false };
    // Whole huge pages on a boundary of one: map one page more than needed
    // and cut off what lies before the boundary and after the end.
    const qsizetype seiten = ganzeSeiten(groesse);
    // One extra page is mapped so that a 2 MiB boundary with seiten bytes after it surely lies
    // inside the mapping.
    void *roh = mmap(nullptr, std::size_t(seiten + grosseSeite), PROT_READ | PROT_WRITE,
        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (roh == MAP_FAILED)
        throw std::bad_alloc();
    const auto adresse = reinterpret_cast<std::uintptr_t>(roh);
    // A mapping starting 2.5 MiB past a boundary is aligned to 4 MiB. Then 1.5 MiB is unmapped
    // before it and 0.5 MiB after its end: together the one extra page.
    const std::uintptr_t ausgerichtet = (adresse + grosseSeite - 1) / grosseSeite * grosseSeite;
    if (ausgerichtet > adresse)
        munmap(roh, ausgerichtet - adresse);
    const std::uintptr_t ende = ausgerichtet + std::uintptr_t(seiten);
    const std::uintptr_t rohEnde = adresse + std::uintptr_t(seiten + grosseSeite);
    if (rohEnde > ende)
        munmap(reinterpret_cast<void *>(ende), rohEnde - ende);
    char *const anfang = reinterpret_cast<char *>(ausgerichtet);
    // Only advice: without transparent huge pages the block works as well.
    madvise(anfang, std::size_t(seiten), MADV_HUGEPAGE);
    // The recorded size is the whole pages, so freigeben() unmaps exactly what is left of the
    // mapping.
    return { anfang, seiten, true };
}

void Blockspeicher::freigeben(const Block &block)
{
    if (block.abgebildet)
        munmap(block.anfang, std::size_t(block.groesse));
    else
        delete[] block.anfang;
}

void Blockspeicher::einzelblockFreigeben(void *anfang, qsizetype bytes)
{
    // Mapping versus heap, and the size, are worked out from bytes with the same threshold and
    // rounding as holen(). So 1.5 MiB means a mapped block of 2 MiB, and the caller must pass the
    // size it asked for.
    const bool abgebildet = bytes >= abbildenAb;
    freigeben({ static_cast<char *>(anfang), abgebildet ? ganzeSeiten(bytes) : bytes, abgebildet });
}

#else

Blockspeicher::Block Blockspeicher::holen(qsizetype groesse)
{
    // Off Linux every block comes from the heap.
    return { new char[std::size_t(groesse)], groesse, false };
}

void Blockspeicher::freigeben(const Block &block) { delete[] block.anfang; }

void Blockspeicher::einzelblockFreigeben(void *anfang, qsizetype) { delete[] static_cast<char *>(anfang); }

#endif
