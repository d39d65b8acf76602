/*
 * Forwards exchange requests to an engine library opened at run time. charge must succeed first:
 * it opens the library and fills Points, the table of C function pointers that the forwarding
 * methods call through. Each of these turns its QString arguments into code page 1252 bytes, calls
 * the engine and turns its int answer or text buffer back into Qt types. The table and the library
 * handle live and die together, so a reload or a failed load clears both. moteur() is separate: it
 * hands callers whichever engine is registered on the current process state.
 */
#include "exchange/moteurechange.h"

#include "core/processus.h"
#include "exchange/qorecx.h"
#include "platform/codepage/codepage.h"
#include "platform/vb/erreur.h"

#include <QByteArray>
#include <QFile>
#include <cstring>
#include <dlfcn.h>

namespace exchange {

// The return dereferences the pointer, so the error raised for a missing engine has to leave the
// function. The reference belongs to the registry, and callers must not delete it.
MoteurEchange& moteur()
{
    MoteurEchange* m = core::processus().service<MoteurEchange>();
    if (!m) vb::leveErreur(48, QStringLiteral("Erreur de chargement de la DLL QORECX"));
    return *m;
}

namespace {

    // The result is a temporary. Used as c(x).constData() inside a call it lives until the full
    // expression ends, so the engine may read the pointer during the call but must not keep it.
    QByteArray c(const QString& t) { return codepage::toCp1252(t); }

    // Stops at the first NUL, so the buffer passed in must hold one.
    QString texte(const char* tampon) { return codepage::fromCp1252(QByteArray(tampon)); }

} // namespace

// The engine's entry points, found by name.
struct MoteurBibliotheque::Points
{
    // Owned by hand: resetting Points does not close it, so dlclose has to come before the table
    // is overwritten.
    void* bibliotheque = nullptr;
    // These types are taken from the engine header's own prototypes, so a changed signature there
    // shows up at the calls here when compiling.
    decltype(&::Create_XmlWriter) cree = nullptr;
    decltype(&::XmlWriter_AddStartTag) debut = nullptr;
    decltype(&::XmlWriter_AddAttributeToStartTag) attribut = nullptr;
    decltype(&::XmlWriter_AddEndTag) fin = nullptr;
    decltype(&::Delete_XmlWriter) ferme = nullptr;
    decltype(&::IsFileImportByEcx) estEcx = nullptr;
    decltype(&::IsImportable) importable = nullptr;
    decltype(&::IsExportable) exportable = nullptr;
    decltype(&::IsFileImportBy) reconnait = nullptr;
    decltype(&::GetNomLongImp) nomLongImp = nullptr;
    decltype(&::GetNomLongExp) nomLongExp = nullptr;
    decltype(&::GetNomFichier) nomFichier = nullptr;
    decltype(&::GetObjBalance) objBalance = nullptr; // an engine without it asks nothing
    decltype(&::GetNomFiltre) nomFiltre = nullptr;
    decltype(&::ConvertFile2Ecx) versEcx = nullptr;
    decltype(&::ConvertEcx2File) depuisEcx = nullptr;
    decltype(&::ConvertEcx2Ecr) versEcr = nullptr;
    decltype(&::VerifyEcxByXSD) verifie = nullptr;
    decltype(&::GetErreurConversion) erreurConversion = nullptr; // optional

    // Looks up one required entry point. F is deduced from the field, which gives the cast the
    // right type, and manque is written only on failure.
    template <class F> bool trouve(F& f, const char* nom, QString& manque)
    {
        f = reinterpret_cast<F>(::dlsym(bibliotheque, nom));
        if (!f) manque = QString::fromLatin1(nom);
        return f != nullptr;
    }

    // Common path for the texts asked by plug-in name. A zero answer from the engine gives an
    // empty string, whatever the buffer holds.
    QString texteGreffon(decltype(&::GetNomLongImp) f, const QString& greffon)
    {
        // One byte more than QORECX_TAMPON and zeroed, so a text filling all QORECX_TAMPON bytes
        // still ends with a NUL.
        char tampon[QORECX_TAMPON + 1] = {};
        return f(c(greffon).constData(), tampon) ? texte(tampon) : QString();
    }
};

// Points exists from the start with null pointers, so charge and the destructor can test the
// handle without testing m itself.
MoteurBibliotheque::MoteurBibliotheque()
    : m(std::make_unique<Points>())
{
}

// Defined here because unique_ptr needs the full definition of Points to destroy it.
MoteurBibliotheque::~MoteurBibliotheque()
{
    if (m->bibliotheque) ::dlclose(m->bibliotheque);
}

// May be called again on the same object: the earlier library is closed first, even if the new one
// then fails to load. After false the table is empty, so the forwarding methods must not be called
// until a later charge returns true.
bool MoteurBibliotheque::charge(const QString& chemin, QString& erreur)
{
    // The table is cleared right after closing, since its pointers lead into code that may no
    // longer be mapped.
    if (m->bibliotheque) ::dlclose(m->bibliotheque);
    *m = Points {};
    // RTLD_NOW resolves the library's undefined functions at once, so an unresolved one fails here
    // with a reason instead of at some later call. RTLD_LOCAL keeps its symbols from serving
    // libraries loaded afterwards.
    m->bibliotheque = ::dlopen(QFile::encodeName(chemin).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m->bibliotheque) {
        // dlerror describes the latest dl failure, so it is read before any other dl call. Passing
        // both values to a single arg() replaces them in one pass: a "%2" inside the path is left
        // alone.
        erreur = QStringLiteral("Impossible de charger le moteur d'échange '%1' : %2")
                     .arg(chemin, QString::fromLocal8Bit(::dlerror()));
        return false;
    }
    QString manque;
    Points& p = *m;
    // The && chain stops at the first name not found, so manque names exactly that one. If
    // "Delete_XmlWriter" is absent, "IsFileImportByEcx" and the names after it are not looked up,
    // and their pointers stay null.
    const bool complet = p.trouve(p.cree, "Create_XmlWriter", manque) && p.trouve(p.debut, "XmlWriter_AddStartTag", manque)
        && p.trouve(p.attribut, "XmlWriter_AddAttributeToStartTag", manque) && p.trouve(p.fin, "XmlWriter_AddEndTag", manque)
        && p.trouve(p.ferme, "Delete_XmlWriter", manque) && p.trouve(p.estEcx, "IsFileImportByEcx", manque)
        && p.trouve(p.importable, "IsImportable", manque) && p.trouve(p.exportable, "IsExportable", manque)
        && p.trouve(p.reconnait, "IsFileImportBy", manque) && p.trouve(p.nomLongImp, "GetNomLongImp", manque)
        && p.trouve(p.nomLongExp, "GetNomLongExp", manque) && p.trouve(p.nomFichier, "GetNomFichier", manque)
        && p.trouve(p.nomFiltre, "GetNomFiltre", manque) && p.trouve(p.versEcx, "ConvertFile2Ecx", manque)
        && p.trouve(p.depuisEcx, "ConvertEcx2File", manque) && p.trouve(p.versEcr, "ConvertEcx2Ecr", manque)
        && p.trouve(p.verifie, "VerifyEcxByXSD", manque);
    // These two lookups stay outside the chain, so an engine lacking them still loads. Their
    // methods test the pointer before using it.
    p.erreurConversion = reinterpret_cast<decltype(p.erreurConversion)>(::dlsym(p.bibliotheque, "GetErreurConversion"));
    p.objBalance = reinterpret_cast<decltype(p.objBalance)>(::dlsym(p.bibliotheque, "GetObjBalance"));
    if (!complet) {
        // The message is built before the table is reset, and the library is closed while its
        // handle is still known.
        erreur = QStringLiteral("Point d'entrée %1 introuvable dans '%2'").arg(manque, chemin);
        ::dlclose(m->bibliotheque);
        *m = Points {};
        return false;
    }
    return true;
}

// The handle comes back unchanged and must be given to the other XmlWriter calls until
// Delete_XmlWriter.
int MoteurBibliotheque::Create_XmlWriter(const QString& fichier) { return m->cree(c(fichier).constData(), ""); }

bool MoteurBibliotheque::XmlWriter_AddStartTag(int ecrivain, const QString& element)
{
    return m->debut(ecrivain, c(element).constData()) != 0;
}

bool MoteurBibliotheque::XmlWriter_AddAttributeToStartTag(int ecrivain, const QString& element,
    const QString& attribut, const QString& valeur)
{
    return m->attribut(ecrivain, c(element).constData(), c(attribut).constData(), c(valeur).constData()) != 0;
}

bool MoteurBibliotheque::XmlWriter_AddEndTag(int ecrivain, const QString& element)
{
    return m->fin(ecrivain, c(element).constData()) != 0;
}

bool MoteurBibliotheque::Delete_XmlWriter(int ecrivain) { return m->ferme(ecrivain) != 0; }

// The yes/no methods compare with 0, so a non-zero engine answer of whatever value reads as true.
bool MoteurBibliotheque::IsFileImportByEcx(const QString& fichier) { return m->estEcx(c(fichier).constData()) != 0; }

bool MoteurBibliotheque::IsImportable(const QString& greffon) { return m->importable(c(greffon).constData()) != 0; }

bool MoteurBibliotheque::IsExportable(const QString& greffon) { return m->exportable(c(greffon).constData()) != 0; }

bool MoteurBibliotheque::IsFileImportBy(const QString& greffon, const QString& fichier)
{
    return m->reconnait(c(greffon).constData(), c(fichier).constData()) != 0;
}

// This and the next three differ only in the entry point they hand to texteGreffon.
QString MoteurBibliotheque::GetNomLongImp(const QString& greffon) { return m->texteGreffon(m->nomLongImp, greffon); }

QString MoteurBibliotheque::GetNomLongExp(const QString& greffon) { return m->texteGreffon(m->nomLongExp, greffon); }

QString MoteurBibliotheque::GetNomFichier(const QString& greffon) { return m->texteGreffon(m->nomFichier, greffon); }

QString MoteurBibliotheque::GetNomFiltre(const QString& greffon) { return m->texteGreffon(m->nomFiltre, greffon); }

bool MoteurBibliotheque::ConvertFile2Ecx(const QString& greffon, const QString& source, const QString& cible)
{
    return m->versEcx(c(greffon).constData(), c(source).constData(), c(cible).constData()) != 0;
}

bool MoteurBibliotheque::ConvertEcx2File(const QString& greffon, const QString& source, const QString& cible)
{
    return m->depuisEcx(c(greffon).constData(), c(source).constData(), c(cible).constData()) != 0;
}

bool MoteurBibliotheque::ConvertEcx2Ecr(const QString& fichier, const QString& dossier)
{
    return m->versEcr(c(fichier).constData(), c(dossier).constData()) != 0;
}

// message is replaced on both outcomes: it is empty when the engine wrote nothing into the zeroed
// buffer.
bool MoteurBibliotheque::VerifyEcxByXSD(const QString& fichier, QString& message)
{
    char tampon[QORECX_TAMPON + 1] = {};
    const bool valide = m->verifie(c(fichier).constData(), tampon) != 0;
    message = texte(tampon);
    return valide;
}

// An engine without this optional entry point gives the same empty text as one that has no reason
// to report.
QString MoteurBibliotheque::ErreurConversion()
{
    if (!m->erreurConversion) return {};
    char tampon[QORECX_TAMPON + 1] = {};
    return m->erreurConversion(tampon) ? texte(tampon) : QString();
}

// valeur travels both ways: its bytes are put in the buffer before the call and whatever the
// engine leaves there is read back. When the entry point is absent, the three strings are left
// untouched.
bool MoteurBibliotheque::GetObjBalance(
    const QString& greffon, const QString& item, QString& libelle, QString& valeur, QString& format)
{
    if (!m->objBalance) return false;
    char l[QORECX_TAMPON] = {}, v[QORECX_TAMPON] = {}, f[QORECX_TAMPON] = {};
    // Cut to one byte less than the buffer, so the last zero stays as terminator.
    const QByteArray typee = c(valeur).left(QORECX_TAMPON - 1);
    std::memcpy(v, typee.constData(), size_t(typee.size()));
    const bool connu = m->objBalance(c(greffon).constData(), c(item).constData(), l, v, f) != 0;
    // Reads at most QORECX_TAMPON - 1 bytes, so a buffer the engine filled without a NUL is not
    // read past its end.
    const auto lu = [](const char* t) { return codepage::fromCp1252(QByteArray(t, qsizetype(strnlen(t, QORECX_TAMPON - 1)))); };
    libelle = lu(l);
    valeur = lu(v);
    format = lu(f);
    return connu;
}

} // namespace exchange
