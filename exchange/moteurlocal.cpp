/*
 * Does the engine's work in the calling process: it writes ECX documents, questions converter
 * plug-ins and runs their conversions. Writer calls go through one EcrivainECX at a time, reached
 * by a numeric handle that ecrivain() checks. Plug-in calls build a Greffon from the plug-in name
 * and the engine folder, look up a function by name and call it, with a missing function treated
 * as "no". Conversions share convertit, which judges success by the presence of the target file
 * and keeps a reason for ErreurConversion.
 */
#include "exchange/moteurlocal.h"

#include "exchange/ecr.h"
#include "exchange/ecrivainecx.h"
#include "exchange/greffons.h"
#include "exchange/lectureecx.h"
#include "exchange/servicesgreffons.h"
#include "exchange/qorecx.h"
#include "platform/codepage/codepage.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>

namespace exchange {

MoteurLocal::MoteurLocal(const QString& dossier)
    : m_dossier(dossier)
{
}

// Defined here, where EcrivainECX is complete, because the header only declares it and unique_ptr
// must delete it.
MoteurLocal::~MoteurLocal() = default;

// Turns a handle into the open writer, or null. Handles are not reused: if Create_XmlWriter gave 1
// and then 2, a caller still holding 1 gets null and its calls answer false. The test on 0 matters
// because m_poignee is 0 when no document is open.
EcrivainECX* MoteurLocal::ecrivain(int poignee) const
{
    return poignee != 0 && poignee == m_poignee ? m_ecrivain.get() : nullptr;
}

// Filled when opening fails and when a document is closed. A refused tag or attribute does not
// update it by itself.
QString MoteurLocal::erreurEcrivain() const { return m_erreur; }

int MoteurLocal::Create_XmlWriter(const QString& fichier)
{
    if (m_ecrivain) m_ecrivain->abandonne(); // one document at a time
    m_ecrivain = std::make_unique<EcrivainECX>();
    // Cleared before opening, so the earlier document's handle is dead even if the new file cannot
    // be made.
    m_poignee = 0;
    if (!m_ecrivain->ouvre(fichier)) {
        // Copied first, as reset() destroys the writer that holds the reason.
        m_erreur = m_ecrivain->erreur();
        m_ecrivain.reset();
        return 0;
    }
    m_poignee = ++m_derniere;
    return m_poignee;
}

bool MoteurLocal::XmlWriter_AddStartTag(int poignee, const QString& element)
{
    EcrivainECX* e = ecrivain(poignee);
    return e && e->commence(element);
}

// The element name is ignored: the writer receives only the attribute and its value.
bool MoteurLocal::XmlWriter_AddAttributeToStartTag(int poignee, const QString&, const QString& attribut,
    const QString& valeur)
{
    EcrivainECX* e = ecrivain(poignee);
    return e && e->attribut(attribut, valeur);
}

bool MoteurLocal::XmlWriter_AddEndTag(int poignee, const QString& element)
{
    EcrivainECX* e = ecrivain(poignee);
    return e && e->termine(element);
}

// The writer is dropped even when closing fails, so a second call with the same handle answers
// false.
bool MoteurLocal::Delete_XmlWriter(int poignee)
{
    EcrivainECX* e = ecrivain(poignee);
    if (!e) return false;
    const bool fait = e->ferme();
    m_erreur = e->erreur();
    m_ecrivain.reset();
    m_poignee = 0;
    return fait;
}

bool MoteurLocal::IsFileImportByEcx(const QString& fichier) { return EstFichierECX(fichier); }

// The symbol's presence is the whole answer; it is not called.
bool MoteurLocal::marqueur(const QString& greffon, const char* nom) const
{
    const Greffon g(greffon, m_dossier);
    return g.symbole(nom) != nullptr;
}

// A missing function and a null text both give an empty string. The plug-in's pointer is copied
// into a QString while g is still in scope.
QString MoteurLocal::texte(const QString& greffon, const char* nom) const
{
    const Greffon g(greffon, m_dossier);
    const auto f = reinterpret_cast<QorecxTexte>(g.symbole(nom));
    const char* t = f ? f() : nullptr;
    if (!t) return {};
    return codepage::fromCp1252(QByteArray(t, qsizetype(strnlen(t, QORECX_TAMPON - 1))));
}

bool MoteurLocal::GetObjBalance(
    const QString& greffon, const QString& item, QString& libelle, QString& valeur, QString& format)
{
    const Greffon g(greffon, m_dossier);
    using Objet = int(const char*, char*, char*, char*);
    const auto f = reinterpret_cast<Objet*>(g.symbole("GetObjBalance"));
    if (!f) return false;
    // The plug-in writes into buffers of 256 bytes (its longest text, the memo, is 110 bytes).
    char l[256] = {}, v[256] = {}, fo[256] = {};
    // The typed value goes in through v and the plug-in may overwrite it there. The cut keeps the
    // text within QORECX_TAMPON - 1 bytes, the same limit lu applies when reading back.
    const QByteArray typee = codepage::toCp1252(valeur).left(QORECX_TAMPON - 1);
    std::memcpy(v, typee.constData(), size_t(typee.size()));
    const bool connu = f(codepage::toCp1252(item).constData(), l, v, fo) != 0;
    const auto lu = [](const char* t) { return codepage::fromCp1252(QByteArray(t, qsizetype(strnlen(t, QORECX_TAMPON - 1)))); };
    libelle = lu(l);
    valeur = lu(v);
    format = lu(fo);
    return connu;
}

// const for its callers, yet it updates the mutable m_erreurConversion: cleared on entry and set
// on each path that returns false.
bool MoteurLocal::convertit(const QString& greffon, const char* nom, const QString& source, const QString& cible) const
{
    m_erreurConversion.clear();
    const Greffon g(greffon, m_dossier);
    const auto f = reinterpret_cast<QorecxConvertit>(g.symbole(nom));
    if (!f) {
        m_erreurConversion = QStringLiteral("Le module %1 ne sait pas faire cette conversion.").arg(greffon);
        return false;
    }
    // A plug-in reads at most 2 GB.
    if (QFileInfo(source).size() > kFichierGreffonMax) {
        m_erreurConversion = QStringLiteral("Le fichier %1 dépasse 2 Go : il n'est pas converti.").arg(source);
        return false;
    }
    // The target is made by the conversion: a failed one leaves none (its reader deleted it).
    if (QFileInfo(source) != QFileInfo(cible)) QFile::remove(cible);
    // Cleared just before the call, so a reason read afterwards cannot come from an earlier
    // conversion.
    EffaceErreurGreffon();
    // The function's result is not used; the target's existence decides.
    f(codepage::toCp1252(source).constData(), codepage::toCp1252(cible).constData(), 0); // 0: the plug-in's default account length
    if (QFile::exists(cible)) return true;
    // The plug-in's own reason comes first, and the general message serves only when it gave none.
    m_erreurConversion = DerniereErreurGreffon();
    if (m_erreurConversion.isEmpty())
        m_erreurConversion = QStringLiteral("Le fichier %1 n'a pas pu être converti.").arg(source);
    return false;
}

bool MoteurLocal::IsImportable(const QString& greffon) { return marqueur(greffon, "IsImportQOR"); }

bool MoteurLocal::IsExportable(const QString& greffon) { return marqueur(greffon, "IsExportQOR"); }

// A plug-in without this function recognises no file.
bool MoteurLocal::IsFileImportBy(const QString& greffon, const QString& fichier)
{
    const Greffon g(greffon, m_dossier);
    const auto f = reinterpret_cast<QorecxReconnait>(g.symbole("IsFileImportBy"));
    return f && f(codepage::toCp1252(fichier).constData()) != 0;
}

QString MoteurLocal::GetNomLongImp(const QString& greffon) { return texte(greffon, "GetNomLongImp"); }

QString MoteurLocal::GetNomLongExp(const QString& greffon) { return texte(greffon, "GetNomLongExp"); }

QString MoteurLocal::GetNomFichier(const QString& greffon) { return texte(greffon, "GetNomFichier"); }

// The plug-in's function has another name than the engine's: GetFiltreFichier, not GetNomFiltre.
QString MoteurLocal::GetNomFiltre(const QString& greffon) { return texte(greffon, "GetFiltreFichier"); }

bool MoteurLocal::ConvertFile2Ecx(const QString& greffon, const QString& source, const QString& cible)
{
    return convertit(greffon, "ConvertFile2Ecx", source, cible);
}

bool MoteurLocal::ConvertEcx2File(const QString& greffon, const QString& source, const QString& cible)
{
    return convertit(greffon, "ConvertEcx2File", source, cible);
}

// Does not go through convertit, so ErreurConversion still speaks of the last plug-in conversion.
bool MoteurLocal::ConvertEcx2Ecr(const QString& fichier, const QString& dossier) { return EcritFichiersECR(fichier, dossier); }

bool MoteurLocal::VerifyEcxByXSD(const QString& fichier, QString& message)
{
    return VerifieSchemaECX(fichier, QDir(m_dossier).filePath(QStringLiteral("ecx.xsd")), message);
}

} // namespace exchange
