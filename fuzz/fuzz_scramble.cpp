// SPDX-License-Identifier: MIT
// The sample record's character shift: Unscramble(Scramble(t)) gives t for codes 1 to
// 255 and any non-empty key; code 0 comes back as 255; no output byte is 0; the length
// stays; one event pump per byte.
#include "FuzzCheck.h"
#include "platform/Error.h"
#include "sources/Samples.h"
#include "support/FakePlatform.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte sizes the key, which follows; the rest is the text.
    if (size == 0)
        return 0;
    const size_t keyLength = std::min<size_t>(data[0], size - 1);
    const QByteArray key(reinterpret_cast<const char*>(data + 1), qsizetype(keyLength));
    const QByteArray text(reinterpret_cast<const char*>(data + 1 + keyLength),
                          qsizetype(size - 1 - keyLength));

    wl::FakePlatform platform;
    if (key.isEmpty()) {
        bool thrown = false;
        try {
            wl::Scramble(platform, text, key);
        } catch (const wl::Error&) {
            thrown = true;
        }
        FUZZ_CHECK(thrown);
        FUZZ_CHECK_EQ(platform.pumpCount, 0);
        return 0;
    }

    const QByteArray scrambled = wl::Scramble(platform, text, key);
    FUZZ_CHECK_EQ(scrambled.size(), text.size());
    FUZZ_CHECK(!scrambled.contains('\0'));
    FUZZ_CHECK_EQ(platform.pumpCount, int(text.size()));

    QByteArray expected = text;
    expected.replace('\0', '\xFF');
    FUZZ_CHECK_EQ(wl::Unscramble(platform, scrambled, key), expected);

    // The shift runs both ways: scrambling the unscrambled text of codes 1 to 255 also
    // gives it back.
    if (!text.contains('\0')) {
        const QByteArray unscrambled = wl::Unscramble(platform, text, key);
        FUZZ_CHECK(!unscrambled.contains('\0'));
        FUZZ_CHECK_EQ(wl::Scramble(platform, unscrambled, key), text);
    }
    return 0;
}
