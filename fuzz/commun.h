#pragma once
// What the fuzz targets share: the process set up once, and the input written to a file for
// the readers that take a file name.

#include <QString>
#include <cstddef>
#include <cstdint>

namespace fuzz {

// The regional convention, the time zone and a scratch folder, once per process.
void prepare();

// Writes the input to a file of the scratch folder, replacing the previous one; its Linux path.
QString ecritEntree(const uint8_t* data, size_t size, const QString& nom);

} // namespace fuzz
