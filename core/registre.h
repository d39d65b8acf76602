#pragma once
// The registry values the program reads and writes. None reports a failure: reads give their
// default, writes that cannot open the key do nothing.

#include <QString>
#include <cstdint>

namespace core {

// Roots, as their 32-bit handle values.
inline constexpr std::uint32_t HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr std::uint32_t HKEY_LOCAL_MACHINE = 0x80000002u;

// A string value (the empty name reads the key's default value) that fits in 255 bytes.
QString LitRegistre(
    std::uint32_t racine, const QString& cle, const QString& nom, const QString& defaut = QString());
// Stores a string value; creates the key only when asked.
void EcritRegistre(
    std::uint32_t racine, const QString& cle, const QString& nom, const QString& valeur, bool cree = false);
std::int32_t LitRegistreDword(
    std::uint32_t racine, const QString& cle, const QString& nom, std::int32_t defaut = 0);
// Never creates the key.
void EcritRegistreDword(std::uint32_t racine, const QString& cle, const QString& nom, std::int32_t valeur);

} // namespace core
