/*
 * Keeps the record of which spare keycode carries which keysyms and makes no X calls itself: the
 * caller binds and unbinds by the rows it gets back. setSpare brings the record in line with a
 * freshly loaded keymap, lend adds to it or reuses a place, and expired and takeAll drop entries
 * as they return them. They share m_lent, where an entry's plain place is filled from the start.
 */
#include "borrowedkeys.h"

#include <algorithm>

namespace vantorello {

namespace {
bool contains(const std::vector<BorrowedKeys::KeyCode>& codes, BorrowedKeys::KeyCode kc) {
    return std::find(codes.begin(), codes.end(), kc) != codes.end();
}
} // namespace

void BorrowedKeys::setSpare(const std::vector<KeyCode>& spare,
                            const std::vector<KeyCode>& stillOurs) {
    std::erase_if(m_lent, [&](const Lent& l) { return !contains(stillOurs, l.keycode); });
    m_spare = spare;
    // A lent keycode carries keysyms, so a list of empty keycodes lacks it; added here, it can be
    // lent again once it comes back.
    for (const Lent& l : m_lent)
        if (!contains(m_spare, l.keycode))
            m_spare.push_back(l.keycode);
    // The highest keycodes first: they are the furthest from any real key.
    std::sort(m_spare.begin(), m_spare.end(), std::greater<>());
}

bool BorrowedKeys::lentOut(KeyCode keycode) const {
    return std::any_of(m_lent.begin(), m_lent.end(),
                       [&](const Lent& l) { return l.keycode == keycode; });
}

bool BorrowedKeys::canLend(KeySym sym, Clock::time_point now) const {
    // On a copy, so that the answer follows lend's rules whatever they become.
    BorrowedKeys trial = *this;
    return trial.lend(sym, now).has_value();
}

std::optional<BorrowedKeys::Lease> BorrowedKeys::lend(KeySym sym, Clock::time_point now) {
    // A hit needs no new binding, only a later lastUse. The keysym must not be noSymbol, which
    // would match an empty Shift place.
    for (Lent& l : m_lent)
        for (std::size_t i = 0; i < l.places.size(); ++i)
            if (l.places[i].sym == sym) {
                l.places[i].lastUse = now;
                return Lease{l.keycode, i == 1, false};
            }
    // A keycode nobody uses, then the Shift place of one in use: the longer a place has been
    // free, the longer whoever read it last has had.
    for (KeyCode kc : m_spare)
        if (!lentOut(kc)) {
            m_lent.push_back({kc, {Place{sym, now}, Place{}}});
            return Lease{kc, false, true};
        }
    for (Lent& l : m_lent)
        if (m_shiftPlaces && l.places[1].sym == noSymbol) {
            l.places[1] = {sym, now};
            return Lease{l.keycode, true, true};
        }
    Place* oldest = nullptr;
    Lease lease;
    // Every place looked at here is filled by now. With a grace of 5 s and places last used 9, 6
    // and 2 s ago, the first is taken; with all used under 5 s ago, oldest stays null.
    for (Lent& l : m_lent)
        for (std::size_t i = 0; i < (m_shiftPlaces ? 2u : 1u); ++i)
            if (past(l.places[i], now) && (!oldest || l.places[i].lastUse < oldest->lastUse)) {
                oldest = &l.places[i];
                lease = {l.keycode, i == 1, true};
            }
    if (!oldest)
        return std::nullopt;
    *oldest = {sym, now};
    return lease;
}

BorrowedKeys::Row BorrowedKeys::row(KeyCode keycode) const {
    for (const Lent& l : m_lent)
        if (l.keycode == keycode)
            return {keycode, l.places[0].sym, l.places[1].sym};
    return {keycode, noSymbol, noSymbol};
}

std::vector<BorrowedKeys::Row> BorrowedKeys::expired(Clock::time_point now) {
    std::vector<Row> out;
    std::erase_if(m_lent, [&](const Lent& l) {
        // An empty Shift place counts as past, so a keycode with one character goes by its plain
        // place alone.
        if (!past(l.places[0], now) || !past(l.places[1], now))
            return false;
        out.push_back({l.keycode, l.places[0].sym, l.places[1].sym});
        return true;
    });
    return out;
}

std::vector<BorrowedKeys::Row> BorrowedKeys::takeAll() {
    std::vector<Row> out = rows();
    m_lent.clear();
    return out;
}

std::vector<BorrowedKeys::Row> BorrowedKeys::rows() const {
    std::vector<Row> out;
    for (const Lent& l : m_lent)
        out.push_back({l.keycode, l.places[0].sym, l.places[1].sym});
    return out;
}

std::size_t BorrowedKeys::lent() const {
    std::size_t n = 0;
    for (const Lent& l : m_lent)
        for (const Place& p : l.places)
            n += p.sym != noSymbol;
    return n;
}

} // namespace vantorello
