// The scopes of the trigger scripts' context (contexte.h).

#include "triggers/contexte.h"

#include "platform/vb/erreur.h"
#include "platform/vb/numeroserreur.h"

namespace declencheurs {

namespace {

    // Only a plain Empty variant counts. An object, even Nothing, or an array does not, so SetVar
    // stores those instead of removing the variable.
    bool estVide(const vbscript::Valeur& v)
    {
        return !v.estObjet && !v.tableau && v.v.isEmpty();
    }

} // namespace

// An m_courante without a value means that no scope is open, which differs from an open scope
// holding no variables. The first Push therefore has nothing to save.
void DclClsContext::Push()
{
    if (m_courante) m_sauvegardees.append(std::move(*m_courante));
    m_courante = Portee {};
}

// With nothing saved, the context goes back to having no scope, so a Pop too many changes nothing.
void DclClsContext::Pop()
{
    if (m_sauvegardees.isEmpty()) m_courante.reset();
    else m_courante = m_sauvegardees.takeLast();
}

// Looks in the current scope, then in the saved ones from the last pushed to the oldest, so an
// inner variable hides an outer one of the same name. Gives Empty when none matches.
vbscript::Valeur DclClsContext::GetVar(const QString& nom) const
{
    const auto cherche = [&](const Portee& p) -> const vbscript::Valeur* {
        for (const auto& [n, v] : p)
            if (n == nom) return &v;
        return nullptr;
    };
    if (m_courante)
        if (const vbscript::Valeur* v = cherche(*m_courante)) return *v;
    for (qsizetype i = m_sauvegardees.size() - 1; i >= 0; --i)
        if (const vbscript::Valeur* v = cherche(m_sauvegardees.at(i))) return *v;
    return {};
}

// Writes to the current scope only: an outer variable of the same name is hidden until the next
// Pop, not changed. Setting Empty removes the variable.
void DclClsContext::SetVar(const QString& nom, const vbscript::Valeur& valeur)
{
    if (estVide(valeur)) {
        RemoveVar(nom);
        return;
    }
    // Without an open scope the value is dropped.
    if (!m_courante) return;
    for (auto& [n, v] : *m_courante)
        if (n == nom) {
            v = valeur;
            return;
        }
    m_courante->append({ nom, valeur });
}

void DclClsContext::RemoveVar(const QString& nom)
{
    if (!m_courante) return;
    for (qsizetype i = 0; i < m_courante->size(); ++i)
        if (m_courante->at(i).first == nom) {
            // The removal shifts the later positions, hence the immediate return. SetVar keeps
            // names unique within a scope, so no second match is left behind.
            m_courante->removeAt(i);
            return;
        }
}

vbscript::Valeur DclClsContext::Item(int index) const
{
    if (!m_courante || index < 1 || index > m_courante->size()) return {};
    return m_courante->at(index - 1).second;
}

QString DclClsContext::ItemName(int index) const
{
    if (!m_courante || index < 1 || index > m_courante->size()) return {};
    return m_courante->at(index - 1).first;
}

int DclClsContext::Count() const
{
    return m_courante ? static_cast<int>(m_courante->size()) * 2 : 0;
}

// Members are compared exactly with capitals, so membre must arrive in upper case. Each branch
// checks the number of arguments before reading any, because args.at needs a valid index.
vbscript::Valeur DclClsContext::Appelle(const QString& membre, QList<vbscript::Valeur>& args)
{
    const auto nombre = [&](int n) {
        if (args.size() != n) vb::leveErreur(vb::ErrNombreArguments);
    };
    const auto texte = [&](int i) {
        if (args.at(i).estObjet || args.at(i).manquant) vb::leveErreur(vb::ErrTypeIncompatible);
        return vb::CStr(args.at(i).v);
    };
    if (membre == QLatin1String("PUSH")) {
        nombre(0);
        Push();
        return {};
    }
    if (membre == QLatin1String("POP")) {
        nombre(0);
        Pop();
        return {};
    }
    if (membre == QLatin1String("GETVAR")) {
        nombre(1);
        return GetVar(texte(0));
    }
    if (membre == QLatin1String("SETVAR")) {
        nombre(2);
        SetVar(texte(0), args.at(1));
        return {};
    }
    if (membre == QLatin1String("REMOVEVAR")) {
        nombre(1);
        RemoveVar(texte(0));
        return {};
    }
    if (membre == QLatin1String("ITEM")) {
        nombre(1);
        return Item(vb::CInt(args.at(0).v));
    }
    if (membre == QLatin1String("ITEMNAME")) {
        nombre(1);
        return vb::Variant(ItemName(vb::CInt(args.at(0).v)));
    }
    if (membre == QLatin1String("COUNT")) {
        nombre(0);
        return vb::Variant(static_cast<qint16>(Count()));
    }
    vb::leveErreur(vb::ErrMethodeNonGeree);
}

} // namespace declencheurs
