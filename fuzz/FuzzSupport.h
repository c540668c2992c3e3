#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>

// What the fuzz targets share. A broken expectation stops the process like a crash, so libFuzzer keeps the
// input behind it; parsers that read files get a scratch folder of their own, in memory where the machine
// has one, since every input is written to a file.
class FuzzSupport
{
public:
    FuzzSupport() = delete;

    // Prints `what` and aborts unless `holds`.
    static void require(bool holds, const char *what);
    // An empty folder for this process, owner-only, removed when the process ends.
    static QString scratchFolder();
    // Replaces the file `name` in the scratch folder with the bytes and gives its path.
    static QString writeScratchFile(const QString &name, const uint8_t *data, size_t size);
};
