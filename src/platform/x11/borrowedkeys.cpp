#include "borrowedkeys.h"

#include <algorithm>

namespace vantorello {

namespace {
bool contains(const std::vector<BorrowedKeys::KeyCode>& codes, BorrowedKeys::KeyCode kc) {
    return std::find(codes.begin(), codes.end(), kc) != codes.end();
}
} // namespace

void BorrowedKeys::setspare(const std::vector<KeyCode>& spare,
                            const std::vector<KeyCode>& stillours) {
    std::erase_if(lent_, [&](const Lent& l) { return !contains(stillours, l.keycode); });
    spare_ = spare;
    for (const Lent& l : lent_)
        if (!contains(spare_, l.keycode))
            spare_.push_back(l.keycode);
    // The highest keycodes first: they are the furthest from any real key.
    std::sort(spare_.begin(), spare_.end(), std::greater<>());
}

bool BorrowedKeys::lentout(KeyCode keycode) const {
    return std::any_of(lent_.begin(), lent_.end(),
                       [&](const Lent& l) { return l.keycode == keycode; });
}

bool BorrowedKeys::canlend(KeySym sym, Clock::time_point now) const {
    // On a copy, so that the answer follows lend's rules whatever they become.
    BorrowedKeys trial = *this;
    return trial.lend(sym, now).has_value();
}

std::optional<BorrowedKeys::Lease> BorrowedKeys::lend(KeySym sym, Clock::time_point now) {
    for (Lent& l : lent_)
        for (std::size_t i = 0; i < l.places.size(); ++i)
            if (l.places[i].sym == sym) {
                l.places[i].lastuse = now;
                return Lease{l.keycode, i == 1, false};
            }
    // A keycode nobody uses, then the Shift place of one in use: the longer a place has been
    // free, the longer whoever read it last has had.
    for (KeyCode kc : spare_)
        if (!lentout(kc)) {
            lent_.push_back({kc, {Place{sym, now}, Place{}}});
            return Lease{kc, false, true};
        }
    for (Lent& l : lent_)
        if (shiftplaces_ && l.places[1].sym == nosymbol) {
            l.places[1] = {sym, now};
            return Lease{l.keycode, true, true};
        }
    Place* oldest = nullptr;
    Lease lease;
    for (Lent& l : lent_)
        for (std::size_t i = 0; i < (shiftplaces_ ? 2u : 1u); ++i)
            if (past(l.places[i], now) && (!oldest || l.places[i].lastuse < oldest->lastuse)) {
                oldest = &l.places[i];
                lease = {l.keycode, i == 1, true};
            }
    if (!oldest)
        return std::nullopt;
    *oldest = {sym, now};
    return lease;
}

BorrowedKeys::Row BorrowedKeys::row(KeyCode keycode) const {
    for (const Lent& l : lent_)
        if (l.keycode == keycode)
            return {keycode, l.places[0].sym, l.places[1].sym};
    return {keycode, nosymbol, nosymbol};
}

std::vector<BorrowedKeys::Row> BorrowedKeys::expired(Clock::time_point now) {
    std::vector<Row> out;
    std::erase_if(lent_, [&](const Lent& l) {
        if (!past(l.places[0], now) || !past(l.places[1], now))
            return false;
        out.push_back({l.keycode, l.places[0].sym, l.places[1].sym});
        return true;
    });
    return out;
}

std::vector<BorrowedKeys::Row> BorrowedKeys::takeall() {
    std::vector<Row> out = rows();
    lent_.clear();
    return out;
}

std::vector<BorrowedKeys::Row> BorrowedKeys::rows() const {
    std::vector<Row> out;
    for (const Lent& l : lent_)
        out.push_back({l.keycode, l.places[0].sym, l.places[1].sym});
    return out;
}

std::size_t BorrowedKeys::lent() const {
    std::size_t n = 0;
    for (const Lent& l : lent_)
        for (const Place& p : l.places)
            n += p.sym != nosymbol;
    return n;
}

} // namespace vantorello
