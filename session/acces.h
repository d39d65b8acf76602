#pragma once
// Before an option starts: may the current user run it, does an open window of this workstation
// block it (the rights catalogue), and does what runs on the other workstations in the same
// company allow it (the shared task registry)? An option that passes is registered under its
// number ("X <n>" when exclusive) until LibereOption; a window working on one record registers
// "<option>=<value>".
//
// Test patterns, TAB-separated, say what conflicts: "X " any exclusive option of the company,
// "-1" the company open on another workstation, "{" a key prefix ("{" alone: anything), "*" the
// key being registered, any other text an exact key.
//
// While company::controleDroits().SansControleDroits is set (a window starting an option itself
// after testing OptionAutorisee), every check grants at once and registers nothing.

#include <QString>
#include <QStringList>
#include <QVariant>

namespace dao {
class Recordset;
}

namespace session {

inline const QString MotifExclusives = QStringLiteral("X ");
inline const QString MotifSocieteUtilisee = QStringLiteral("-1");
inline const QString MotifTout = QStringLiteral("{");

// The full check: refused or blocked options are told under "Droit d'accès"; then VerifAccesPoste.
bool VerifDroit(int option, const QString& motifs = MotifExclusives);
// Not refused and no open window blocks it.
bool OptionDisponible(int option);
// The check against the other workstations, which registers the option when it passes. A holder
// is told under "Accès refusé". A check that fails (the registry cannot be read) refuses too.
bool VerifAccesPoste(int option, const QString& motifs = MotifExclusives);
// Registers "<option>=<value>" and answers what blocks it ("" when nothing), without a message.
// `autres`: further options whose key on the same value conflicts.
QString VerifAccesPosteContexte(int option, const QString& valeur, const QList<int>& autres = {});
// Whether a key made of the values is held, without registering: the holder's description or "".
QString TacheEnConflit(const QStringList& valeurs);
void LibereOption(int option);
// An option registered by VerifAccesPoste, released when this goes (or by Libere, once).
class OptionTenue
{
public:
    explicit OptionTenue(int option)
        : m_option(option)
    {
    }
    ~OptionTenue() { Libere(); }
    OptionTenue(const OptionTenue&) = delete;
    OptionTenue& operator=(const OptionTenue&) = delete;
    void Libere()
    {
        if (m_tenue) LibereOption(m_option);
        m_tenue = false;
    }

private:
    int m_option;
    bool m_tenue = true;
};
void LibereOptionContexte(int option, const QString& valeur);
// The same for several records of one option, in one pass over the registry.
void LibereOptionsContexte(int option, const QStringList& valeurs);
// Whether button `index` of a window of that type may be used by the current user.
bool BoutonAutorise(const QString& type, int index);

// The registry key of an option: its number, "X " before it when positive and exclusive.
QString CleOption(int option);

// The second instance of the text scrambler, for the users' store.
QString CrypteDroit(const QString& texte);
QString DecrypteDroit(const QString& texte);
// A text field of the company database stored scrambled; a Null field reads as "".
void EcritChampCrypte(dao::Recordset& rs, const QString& champ, const QVariant& texte);
QString LitChampCrypte(const dao::Recordset& rs, const QString& champ);

} // namespace session
