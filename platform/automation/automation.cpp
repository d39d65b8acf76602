/*
 * Drives objects that live in separately loaded server libraries, by member name, through a table
 * of C function pointers. CreateObject goes from a ProgID to a library path by way of the
 * registry, loads the library or finds it in the process-wide table, and wraps the raw object in a
 * shared handle. Each later read, write or method call converts its values to VzValeur, calls the
 * library, turns a non-zero result into a vb::Erreur and converts back. A handle keeps its
 * library's entry points alive until it has given its reference back.
 */
#include "platform/automation/automation.h"

#include "platform/vb/erreur.h"
#include "platform/vb/numeroserreur.h"
#include "platform/win/chemins.h"
#include "platform/win/registre.h"

#include <QFile>
#include <QHash>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <memory>
#include <utility>
#include <vector>

namespace automation {

// One loaded server library and its entry points. Loaded libraries stay for the process's life,
// as COM keeps them while objects may live; the entry points are freed by the last of the table
// of loaded libraries and the objects created from them.
class Bibliotheque : public std::enable_shared_from_this<Bibliotheque>
{
public:
    // Once charge has returned the library, every pointer but enregistre is set, so callers use
    // them without a test.
    VzCreeObjet cree = nullptr;
    VzLitPropriete lit = nullptr;
    VzEcritPropriete ecrit = nullptr;
    VzAppelle appelle = nullptr;
    VzLibere libere = nullptr;
    VzLibereValeur libereValeur = nullptr;
    VzDerniereErreur derniereErreur = nullptr;
    VzEnregistreServeur enregistre = nullptr;

    static std::shared_ptr<Bibliotheque> charge(const QString& chemin, QString& erreur);

    // Copies the text at once: the server's buffer is valid only until the next call into it.
    QString texteErreur() const
    {
        const char* t = derniereErreur ? derniereErreur() : nullptr;
        return t ? QString::fromUtf8(t) : QString();
    }
    // Call it straight after the failed call. The text is read before the throw unwinds the
    // caller, whose Valeurs then call the library again.
    [[noreturn]] void leve(int numero, const QString& membre) const
    {
        QString texte = texteErreur();
        if (texte.isEmpty()) texte = vb::Erreur::descriptionStandard(numero);
        throw vb::Erreur(numero, texte, membre);
    }
    Objet objet(VzObjet* o);
};

struct Objet::Reference
{
    Reference(std::shared_ptr<Bibliotheque> b, VzObjet* o)
        : bibliotheque(std::move(b))
        , objet(o)
    {
    }
    // The body runs before the members are destroyed, so the library's entry points are still
    // there for this call.
    ~Reference() { bibliotheque->libere(objet); }
    // A copy would give the same server reference back twice; handles share one Reference instead.
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;
    // Shared, so that an object released at exit still finds its library's entry points.
    std::shared_ptr<Bibliotheque> bibliotheque;
    VzObjet* objet;
};

// Takes over the caller's reference without adding one; a null object gives Nothing.
// shared_from_this needs a library owned by a shared_ptr, as charge makes it.
Objet Bibliotheque::objet(VzObjet* o)
{
    Objet r;
    if (o) r.m_ref = std::make_shared<Objet::Reference>(shared_from_this(), o);
    return r;
}

namespace {

    QHash<QString, std::shared_ptr<Bibliotheque>>& bibliotheques()
    {
        static QHash<QString, std::shared_ptr<Bibliotheque>> b;
        return b;
    }

    template<class F> bool symbole(void* handle, const char* nom, F& f)
    {
        // A symbol that is not found leaves a null pointer in f, which enregistre relies on.
        f = reinterpret_cast<F>(dlsym(handle, nom));
        return f != nullptr;
    }

    QString lisTexteRegistre(const QString& cle)
    {
        win::HKEY h = 0;
        if (win::RegOpenKeyEx(win::HKEY_CLASSES_ROOT, cle, h) != win::ERROR_SUCCESS) return {};
        win::ValeurRegistre v;
        // The empty name is the key's default value. Any type but REG_SZ reads as "", so callers
        // cannot tell it from an absent key.
        const bool ok = win::RegQueryValueEx(h, QString(), v) == win::ERROR_SUCCESS && v.type == win::REG_SZ;
        win::RegCloseKey(h);
        return ok ? v.texte : QString();
    }

    void ecritTexteRegistre(const QString& cle, const QString& valeur)
    {
        win::HKEY h = 0;
        if (win::RegCreateKeyEx(win::HKEY_CLASSES_ROOT, cle, h) != win::ERROR_SUCCESS)
            throw vb::Erreur(vb::ErrPermissionRefusee, QStringLiteral("Accès refusé au registre : ") + cle);
        win::RegSetValueEx(h, QString(), win::ValeurRegistre::sz(valeur));
        win::RegCloseKey(h);
    }

    // Arguments and results cross the interface as VzValeur; these free what they hold.
    struct Valeurs
    {
        explicit Valeurs(Bibliotheque* b, qsizetype n)
            : bibliotheque(b)
            , v(static_cast<size_t>(n))
        {
            // All zero means VZ_VIDE with no text and no object, so the destructor can run even
            // when only some of the values were filled.
            for (VzValeur& x : v)
                std::memset(&x, 0, sizeof x);
        }
        ~Valeurs()
        {
            for (VzValeur& x : v)
                bibliotheque->libereValeur(&x);
        }
        // Not owned: the handle being called holds the library for as long as these values live.
        Bibliotheque* bibliotheque;
        std::vector<VzValeur> v;
    };

    void verifieObjet(const Objet& o)
    {
        if (o.IsNothing()) throw vb::Erreur(vb::ErrObjetNonDefini);
    }

} // namespace

std::shared_ptr<Bibliotheque> Bibliotheque::charge(const QString& chemin, QString& erreur)
{
    auto& b = bibliotheques();
    // The key is the path exactly as given. Failures are not kept, so a later call tries the load
    // again.
    if (std::shared_ptr<Bibliotheque> deja = b.value(chemin)) return deja;
    // Symbols stay inside the library: its copy of the business code is its own.
    void* handle = dlopen(QFile::encodeName(chemin).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        erreur = QString::fromLocal8Bit(dlerror());
        return nullptr;
    }
    auto nouvelle = std::make_shared<Bibliotheque>();
    Bibliotheque& n = *nouvelle;
    const bool complete = symbole(handle, "vzCreeObjet", n.cree) && symbole(handle, "vzLitPropriete", n.lit)
        && symbole(handle, "vzEcritPropriete", n.ecrit) && symbole(handle, "vzAppelle", n.appelle)
        && symbole(handle, "vzLibere", n.libere) && symbole(handle, "vzLibereValeur", n.libereValeur)
        && symbole(handle, "vzDerniereErreur", n.derniereErreur);
    // Optional: its absence does not refuse the library, it only makes EnregistreServeur return
    // false.
    symbole(handle, "vzEnregistreServeur", n.enregistre);
    if (!complete) {
        erreur = QStringLiteral("La bibliothèque n'est pas un serveur d'automation : ") + chemin;
        dlclose(handle);
        return nullptr;
    }
    b.insert(chemin, nouvelle);
    return nouvelle;
}

// Null for Nothing, so two handles on Nothing compare equal.
VzObjet* Objet::brut() const
{
    return m_ref ? m_ref->objet : nullptr;
}

vb::Variant Objet::lit(const QString& membre) const
{
    verifieObjet(*this);
    Bibliotheque* b = m_ref->bibliotheque.get();
    Valeurs r(b, 1);
    const int rc = b->lit(m_ref->objet, membre.toUtf8().constData(), &r.v[0]);
    if (rc != 0) b->leve(rc, membre);
    // The throw destroys r, which gives the unwanted object back to the server.
    if (r.v[0].type == VZ_OBJET) throw vb::Erreur(vb::ErrTypeIncompatible, QString(), membre);
    return depuisValeur(r.v[0]);
}

Objet Objet::litObjet(const QString& membre) const
{
    verifieObjet(*this);
    Bibliotheque* b = m_ref->bibliotheque.get();
    // A bare value, not Valeurs: the destructor would give back the very reference that the
    // returned handle is to own.
    VzValeur r;
    std::memset(&r, 0, sizeof r);
    const int rc = b->lit(m_ref->objet, membre.toUtf8().constData(), &r);
    if (rc != 0) b->leve(rc, membre);
    // Nothing must come as VZ_OBJET with a null object; an empty value (VZ_VIDE) is a type
    // mismatch.
    if (r.type != VZ_OBJET) {
        b->libereValeur(&r);
        throw vb::Erreur(vb::ErrTypeIncompatible, QString(), membre);
    }
    // The reference the value held now belongs to the handle.
    return b->objet(r.objet);
}

void Objet::ecrit(const QString& membre, const vb::Variant& valeur) const
{
    verifieObjet(*this);
    Bibliotheque* b = m_ref->bibliotheque.get();
    VzValeur v;
    std::memset(&v, 0, sizeof v);
    versValeur(valeur, v);
    const int rc = b->ecrit(m_ref->objet, membre.toUtf8().constData(), &v);
    // The text was allocated here by versValeur, so it is freed here, and before leve, which does
    // not return.
    videTexte(v);
    if (rc != 0) b->leve(rc, membre);
}

vb::Variant Objet::appelle(const QString& membre, QList<vb::Variant>& arguments) const
{
    verifieObjet(*this);
    Bibliotheque* b = m_ref->bibliotheque.get();
    // If versValeur refuses the third argument, say, the texts of the first two are freed by the
    // destructor and the rest are still empty.
    Valeurs args(b, arguments.size());
    for (qsizetype i = 0; i < arguments.size(); ++i)
        versValeur(arguments.at(i), args.v[static_cast<size_t>(i)]);
    Valeurs r(b, 1);
    const int rc = b->appelle(m_ref->objet, membre.toUtf8().constData(), args.v.data(),
        static_cast<int>(arguments.size()), &r.v[0]);
    // On failure the caller's arguments stay as they were, even those the server had already
    // changed.
    if (rc != 0) b->leve(rc, membre);
    // Every argument is replaced, changed or not, and may come back as another kind: a Single or a
    // Currency returns as a Double. This happens before the result's type is checked.
    for (qsizetype i = 0; i < arguments.size(); ++i)
        arguments[i] = depuisValeur(args.v[static_cast<size_t>(i)]);
    if (r.v[0].type == VZ_OBJET) throw vb::Erreur(vb::ErrTypeIncompatible, QString(), membre);
    return depuisValeur(r.v[0]);
}

Objet Objet::appelleObjet(const QString& membre, QList<vb::Variant>& arguments) const
{
    verifieObjet(*this);
    Bibliotheque* b = m_ref->bibliotheque.get();
    Valeurs args(b, arguments.size());
    for (qsizetype i = 0; i < arguments.size(); ++i)
        versValeur(arguments.at(i), args.v[static_cast<size_t>(i)]);
    // Kept out of Valeurs for the same reason as in litObjet: on success its reference passes to
    // the handle.
    VzValeur r;
    std::memset(&r, 0, sizeof r);
    const int rc = b->appelle(
        m_ref->objet, membre.toUtf8().constData(), args.v.data(), static_cast<int>(arguments.size()), &r);
    if (rc != 0) b->leve(rc, membre);
    for (qsizetype i = 0; i < arguments.size(); ++i)
        arguments[i] = depuisValeur(args.v[static_cast<size_t>(i)]);
    if (r.type != VZ_OBJET) {
        b->libereValeur(&r);
        throw vb::Erreur(vb::ErrTypeIncompatible, QString(), membre);
    }
    return b->objet(r.objet);
}

QString BibliothequeServeur(const QString& progId)
{
    // A blank ProgID would otherwise look up the key "\CLSID".
    if (progId.trimmed().isEmpty()) return {};
    const QString clsid = lisTexteRegistre(progId + QStringLiteral("\\CLSID"));
    if (clsid.isEmpty()) return {};
    const QString chemin = lisTexteRegistre(QStringLiteral("CLSID\\") + clsid + QStringLiteral("\\InprocServer32"));
    return chemin.isEmpty() ? QString() : win::cheminLinux(chemin);
}

Objet CreateObject(const QString& progId)
{
    const QString chemin = BibliothequeServeur(progId);
    if (chemin.isEmpty())
        throw vb::Erreur(vb::ErrCreationObjet, QStringLiteral("Le composant ActiveX ne peut pas créer l'objet : ") + progId);
    QString erreur;
    const std::shared_ptr<Bibliotheque> b = Bibliotheque::charge(chemin, erreur);
    if (!b) throw vb::Erreur(vb::ErrCreationObjet, erreur);
    VzObjet* o = b->cree(progId.toUtf8().constData());
    if (!o) b->leve(429, progId);
    return b->objet(o);
}

bool EnregistreServeur(const QString& cheminBibliotheque)
{
    QString erreur;
    const std::shared_ptr<Bibliotheque> b = Bibliotheque::charge(cheminBibliotheque, erreur);
    // A library without the registration entry point gives false, like one that returns non-zero.
    return b && b->enregistre && b->enregistre(QFile::encodeName(cheminBibliotheque).constData()) == 0;
}

void EcritClasse(const QString& progId, const QString& clsid, const QString& cheminBibliotheque)
{
    ecritTexteRegistre(progId + QStringLiteral("\\CLSID"), clsid);
    ecritTexteRegistre(QStringLiteral("CLSID\\") + clsid, progId);
    ecritTexteRegistre(QStringLiteral("CLSID\\") + clsid + QStringLiteral("\\ProgID"), progId);
    // Stored as a Windows path because BibliothequeServeur turns it back with cheminLinux. It
    // comes last: an error on an earlier key leaves the class without a library path.
    ecritTexteRegistre(
        QStringLiteral("CLSID\\") + clsid + QStringLiteral("\\InprocServer32"), win::cheminWindows(cheminBibliotheque));
}

// Only for texts allocated with malloc on this side. An object in the value is not given back, and
// calling it twice does no harm.
void videTexte(VzValeur& valeur)
{
    if (valeur.type == VZ_TEXTE) std::free(valeur.texte);
    valeur.texte = nullptr;
    valeur.type = VZ_VIDE;
}

void versValeur(const vb::Variant& v, VzValeur& valeur)
{
    // Overwrites whatever was there without freeing it: pass a new or emptied value. It also
    // leaves the value empty when the kind is refused below.
    std::memset(&valeur, 0, sizeof valeur);
    switch (v.kind()) {
    case vb::Kind::Empty:
        valeur.type = VZ_VIDE;
        break;
    case vb::Kind::Null:
        valeur.type = VZ_NULL;
        break;
    case vb::Kind::Boolean:
        valeur.type = VZ_BOOLEEN;
        // VB's True is -1, and the interface carries it that way.
        valeur.booleen = vb::CBool(v) ? -1 : 0;
        break;
    case vb::Kind::Byte:
    case vb::Kind::Integer:
    case vb::Kind::Long:
        valeur.type = VZ_ENTIER;
        valeur.entier = v.entierBrut();
        break;
    case vb::Kind::Single:
    case vb::Kind::Double:
    case vb::Kind::Currency:
        valeur.type = VZ_REEL;
        valeur.reel = vb::CDbl(v);
        break;
    case vb::Kind::Date:
        valeur.type = VZ_DATE;
        valeur.reel = v.reelBrut();
        break;
    case vb::Kind::String: {
        const QByteArray t = v.texteBrut().toUtf8();
        valeur.type = VZ_TEXTE;
        // One byte more for the terminator, which QByteArray keeps after its data: "C" has size 1
        // and copies 2 bytes.
        valeur.texte = static_cast<char*>(std::malloc(static_cast<size_t>(t.size()) + 1));
        std::memcpy(valeur.texte, t.constData(), static_cast<size_t>(t.size()) + 1);
        break;
    }
    default:
        throw vb::Erreur(vb::ErrTypeIncompatible);
    }
}

// Copies the text and leaves the value untouched, so its owner must still free it.
vb::Variant depuisValeur(const VzValeur& valeur)
{
    switch (valeur.type) {
    case VZ_NULL:
        return vb::Variant(vb::Null);
    case VZ_BOOLEEN:
        return vb::Variant(valeur.booleen != 0);
    case VZ_ENTIER:
        // The interface carries 64 bits but a Long has 32: 2147483647 stays an integer, while
        // 3000000000 becomes the double 3000000000.0.
        if (valeur.entier >= INT32_MIN && valeur.entier <= INT32_MAX)
            return vb::Variant(static_cast<std::int32_t>(valeur.entier));
        return vb::Variant(static_cast<double>(valeur.entier));
    case VZ_REEL:
        return vb::Variant(valeur.reel);
    case VZ_DATE:
        return vb::Variant::date(valeur.reel);
    case VZ_TEXTE:
        return vb::Variant(QString::fromUtf8(valeur.texte ? valeur.texte : ""));
    // An object cannot go into a Variant here; litObjet and appelleObjet handle object results
    // before reaching this conversion.
    case VZ_OBJET:
        throw vb::Erreur(vb::ErrTypeIncompatible);
    // VZ_VIDE, and any type number not listed above, gives a default Variant.
    default:
        return vb::Variant();
    }
}

} // namespace automation
