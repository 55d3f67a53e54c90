/*
 * Turns a domain name into its ASCII form label by label. AsciiDomain splits at the dots,
 * CodePoints decodes a label, and Encode writes a label that goes beyond ASCII as Punycode, with
 * Adapt setting a new bias after each code point it inserts. One malformed label leaves the whole
 * name without a result.
 */
#include "core/update/windows/punycode.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/text/utf8_decode.h"

namespace velotrap {
namespace {

constexpr std::uint32_t kBase = 36;
constexpr std::uint32_t kTMin = 1;
constexpr std::uint32_t kTMax = 26;
constexpr std::uint32_t kSkew = 38;
constexpr std::uint32_t kDamp = 700;
constexpr std::uint32_t kInitialBias = 72;
constexpr std::uint32_t kInitialN = 128;

// Values 0 to 25 give the letters a to z and 26 to 35 the figures, so 27 is '1'.
char Digit(std::uint32_t d) {
    return static_cast<char>(d < 26 ? 'a' + d : '0' + (d - 26));
}

// `points` counts the code point just inserted, so it is at least 1 and the division holds.
std::uint32_t Adapt(std::uint32_t delta, std::uint32_t points, bool first) {
    delta = first ? delta / kDamp : delta / 2;
    delta += delta / points;
    std::uint32_t k = 0;
    while (delta > ((kBase - kTMin) * kTMax) / 2) {
        delta /= kBase - kTMin;
        k += kBase;
    }
    return k + (kBase - kTMin + 1) * delta / (delta + kSkew);
}

// The code points of a UTF-8 text; nothing when it is malformed.
std::optional<std::vector<std::uint32_t>> CodePoints(std::string_view text) {
    std::vector<std::uint32_t> points;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Step step = DecodeUtf8(bytes + at, text.size() - at);
        if (!step.valid) {
            return std::nullopt;
        }
        points.push_back(step.codePoint);
        at += step.length;
    }
    return points;
}

std::string Encode(const std::vector<std::uint32_t>& input) {
    std::string output;
    for (const std::uint32_t c : input) {
        if (c < 0x80) {
            output += static_cast<char>(c);
        }
    }
    const auto basic = static_cast<std::uint32_t>(output.size());
    std::uint32_t handled = basic;
    // Only a label with ASCII characters gets the separator: "bücher" becomes "bcher-kva", while
    // "ü" alone becomes "tda".
    if (basic > 0) {
        output += '-';
    }
    std::uint32_t n = kInitialN;
    std::uint32_t delta = 0;
    std::uint32_t bias = kInitialBias;
    while (handled < input.size()) {
        std::uint32_t m = UINT32_MAX;
        for (const std::uint32_t c : input) {
            if (c >= n) {
                m = std::min(m, c);
            }
        }
        // Each code point value skipped stands for handled + 1 places where it could have been
        // inserted, hence the product.
        delta += (m - n) * (handled + 1);
        n = m;
        for (const std::uint32_t c : input) {
            // A smaller code point is in the output already and is one more place to step over.
            if (c < n) {
                ++delta;
            }
            if (c != n) {
                continue;
            }
            std::uint32_t q = delta;
            for (std::uint32_t k = kBase;; k += kBase) {
                // For "ü" alone q starts at 252 - 128 = 124. With t = 1 it writes digit 19 ('t')
                // and leaves 3, then digit 3 ('d') and leaves 0; at k = 108 t is 26, and the last
                // digit is 0 ('a').
                const std::uint32_t t = k <= bias ? kTMin : k >= bias + kTMax ? kTMax : k - bias;
                if (q < t) {
                    break;
                }
                output += Digit(t + (q - t) % (kBase - t));
                q = (q - t) / (kBase - t);
            }
            output += Digit(q);
            bias = Adapt(delta, handled + 1, handled == basic);
            delta = 0;
            ++handled;
        }
        ++delta;
        ++n;
    }
    return output;
}

}  // namespace

std::optional<std::string> AsciiDomain(std::string_view domain) {
    if (std::all_of(domain.begin(), domain.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        return std::nullopt;
    }
    std::string ascii;
    // With `<=` a trailing dot yields one more, empty label, so "ü." keeps its dot. After the last
    // label `start` is size + 1, which ends the loop.
    for (std::size_t start = 0; start <= domain.size();) {
        std::size_t end = domain.find('.', start);
        if (end == std::string_view::npos) {
            end = domain.size();
        }
        const std::string_view label = domain.substr(start, end - start);
        const auto points = CodePoints(label);
        if (!points) {
            return std::nullopt;
        }
        const bool plain =
            std::all_of(points->begin(), points->end(), [](std::uint32_t c) { return c < 0x80; });
        if (start > 0) {
            ascii += '.';
        }
        ascii += plain ? std::string(label) : "xn--" + Encode(*points);
        start = end + 1;
    }
    return ascii;
}

}  // namespace velotrap
