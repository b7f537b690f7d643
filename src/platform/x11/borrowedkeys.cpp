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
    std::erase_if(leases_, [&](const Binding& b) { return !contains(stillours, b.keycode); });
    spare_ = spare;
    for (const Binding& b : leases_)
        if (!contains(spare_, b.keycode))
            spare_.push_back(b.keycode);
    // The highest keycodes first: they are the furthest from any real key.
    std::sort(spare_.begin(), spare_.end(), std::greater<>());
}

const BorrowedKeys::Binding* BorrowedKeys::bindingfor(KeySym sym) const {
    for (const Binding& b : leases_)
        if (b.sym == sym)
            return &b;
    return nullptr;
}

bool BorrowedKeys::isfree(KeyCode keycode) const {
    return std::none_of(leases_.begin(), leases_.end(),
                        [&](const Binding& b) { return b.keycode == keycode; });
}

bool BorrowedKeys::canlend(KeySym sym, Clock::time_point now) const {
    if (bindingfor(sym))
        return true;
    if (std::any_of(spare_.begin(), spare_.end(), [&](KeyCode kc) { return isfree(kc); }))
        return true;
    return std::any_of(leases_.begin(), leases_.end(),
                       [&](const Binding& b) { return now - b.lastuse >= grace_; });
}

std::optional<BorrowedKeys::Lease> BorrowedKeys::lend(KeySym sym, Clock::time_point now) {
    for (Binding& b : leases_)
        if (b.sym == sym) {
            b.lastuse = now;
            return Lease{b.keycode, false};
        }
    for (KeyCode kc : spare_)
        if (isfree(kc)) {
            leases_.push_back({kc, sym, now});
            return Lease{kc, true};
        }
    // Every spare keycode is lent: the one least recently used, once its grace is over.
    auto oldest =
        std::min_element(leases_.begin(), leases_.end(),
                         [](const auto& a, const auto& b) { return a.lastuse < b.lastuse; });
    if (oldest == leases_.end() || now - oldest->lastuse < grace_)
        return std::nullopt;
    oldest->sym = sym;
    oldest->lastuse = now;
    return Lease{oldest->keycode, true};
}

std::vector<BorrowedKeys::Returned> BorrowedKeys::expired(Clock::time_point now) {
    std::vector<Returned> out;
    std::erase_if(leases_, [&](const Binding& b) {
        if (now - b.lastuse < grace_)
            return false;
        out.push_back({b.keycode, b.sym});
        return true;
    });
    return out;
}

std::vector<BorrowedKeys::Returned> BorrowedKeys::takeall() {
    std::vector<Returned> out;
    for (const Binding& b : leases_)
        out.push_back({b.keycode, b.sym});
    leases_.clear();
    return out;
}

std::vector<BorrowedKeys::Returned> BorrowedKeys::leases() const {
    std::vector<Returned> out;
    for (const Binding& b : leases_)
        out.push_back({b.keycode, b.sym});
    return out;
}

std::optional<BorrowedKeys::KeySym> BorrowedKeys::boundto(KeyCode keycode) const {
    for (const Binding& b : leases_)
        if (b.keycode == keycode)
            return b.sym;
    return std::nullopt;
}

} // namespace vantorello
