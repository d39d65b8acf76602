#include "core/registre.h"

#include "platform/win/registre.h"

namespace core {

namespace {
    constexpr win::DWORD kTailleTampon = 255;

    // Closes the key on every path.
    class CleOuverte
    {
    public:
        CleOuverte(std::uint32_t racine, const QString& cle, bool cree = false)
        {
            m_ouverte = win::RegOpenKeyEx(racine, cle, m_cle) == win::ERROR_SUCCESS;
            if (!m_ouverte && cree) m_ouverte = win::RegCreateKeyEx(racine, cle, m_cle) == win::ERROR_SUCCESS;
        }
        ~CleOuverte()
        {
            if (m_ouverte) win::RegCloseKey(m_cle);
        }
        CleOuverte(const CleOuverte&) = delete;
        CleOuverte& operator=(const CleOuverte&) = delete;
        bool ouverte() const { return m_ouverte; }
        win::HKEY cle() const { return m_cle; }

    private:
        win::HKEY m_cle = 0;
        bool m_ouverte = false;
    };
} // namespace

QString LitRegistre(std::uint32_t racine, const QString& cle, const QString& nom, const QString& defaut)
{
    const CleOuverte ouverte(racine, cle);
    if (!ouverte.ouverte()) return defaut;
    win::ValeurRegistre valeur;
    win::DWORD taille = kTailleTampon;
    if (win::RegQueryValueEx(ouverte.cle(), nom, valeur, taille) != win::ERROR_SUCCESS
        || valeur.type != win::REG_SZ)
        return defaut;
    return valeur.texte;
}

void EcritRegistre(
    std::uint32_t racine, const QString& cle, const QString& nom, const QString& valeur, bool cree)
{
    const CleOuverte ouverte(racine, cle, cree);
    if (ouverte.ouverte()) win::RegSetValueEx(ouverte.cle(), nom, win::ValeurRegistre::sz(valeur));
}

std::int32_t LitRegistreDword(
    std::uint32_t racine, const QString& cle, const QString& nom, std::int32_t defaut)
{
    const CleOuverte ouverte(racine, cle);
    if (!ouverte.ouverte()) return defaut;
    win::ValeurRegistre valeur;
    if (win::RegQueryValueEx(ouverte.cle(), nom, valeur) != win::ERROR_SUCCESS
        || valeur.type != win::REG_DWORD)
        return defaut;
    return static_cast<std::int32_t>(valeur.nombre);
}

void EcritRegistreDword(std::uint32_t racine, const QString& cle, const QString& nom, std::int32_t valeur)
{
    const CleOuverte ouverte(racine, cle);
    if (ouverte.ouverte())
        win::RegSetValueEx(ouverte.cle(), nom, win::ValeurRegistre::dword(static_cast<win::DWORD>(valeur)));
}

} // namespace core
