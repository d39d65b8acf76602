/*
 * Reads, compares and rewrites the small text files that record which versions a company and the
 * installed program are at. A reader goes from the company code to a file, to its lines, to one
 * line's text, and then to a number or a Version; VerifVersions sets the company's result against
 * the program's. A writer takes in the whole file, changes the lines it is concerned with and
 * hands the complete list to reecrit, so whatever is left out of that list is lost. Nothing read
 * is cached between calls. The character scrambler at the end is independent of the version files.
 */
#include "session/versions.h"

#include "core/etat.h"
#include "core/fichiers.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "platform/codepage/codepage.h"
#include "platform/vb/erreur.h"
#include "platform/vb/nombres.h"
#include "platform/win/fichiers.h"
#include "session/utilitaires.h"

#include <QStringList>
#include <limits>
#include <optional>
#include <type_traits>

namespace session {

namespace {

// VB's Asc: a character the page lacks counts as "?".
int codeAnsi(QChar c)
{
    const int code = codepage::cp1252Code(c);
    return code >= 0 ? code : '?';
}

const QString kSeparateurLibelle = QStringLiteral(" : ");
// Ends with the separator itself, so LitLigneVersion can find the resulting line under the label
// "Version PreReorg".
const QString kPreReorg = QStringLiteral("Version PreReorg : ");
const QString kTitreLectureSeule = QStringLiteral("Fichier en Lecture Seule");

// Val reads the number at the start of the text and gives 0 when there is none, so "5b" counts as
// 5 and an empty part as 0 instead of failing.
qint64 nombreArrondi(const QString& texte)
{
    return static_cast<qint64>(vb::Round(vb::Val(texte.trimmed())));
}

// Cuts at the first colon only: "Structure : 2.1.5" gives "2.1.5", while a text without a colon is
// taken whole, so bare versions pass too.
QString apresDeuxPoints(const QString& texte)
{
    const int deuxPoints = texte.indexOf(QLatin1Char(':'));
    return (deuxPoints >= 0 ? texte.mid(deuxPoints + 1) : texte).trimmed();
}

// Without the clamp "300000.0.0", which makes 3,000,000,000, would not fit in 32 bits; it is
// answered as 2,147,483,647.
qint32 borne(qint64 v)
{
    if (v > std::numeric_limits<qint32>::max()) return std::numeric_limits<qint32>::max();
    if (v < std::numeric_limits<qint32>::min()) return std::numeric_limits<qint32>::min();
    return static_cast<qint32>(v);
}

// RepDonnees is joined without a separator, so it must already end with one.
QString dossierSociete(const QString& code)
{
    return core::programme().RepDonnees + code + QLatin1Char('\\');
}

bool societePresente(const QString& code)
{
    return core::DossierExiste(dossierSociete(code))
        && core::FichierExiste(dossierSociete(code) + QStringLiteral("VUREZO.mdb"));
}

QString fichierSte(const QString& code)
{
    return dossierSociete(code) + QStringLiteral("Ste.Dat");
}

QString fichierProgramme()
{
    return core::programme().RepDonnees + QStringLiteral("VUREZO.dat");
}

// The file of a reader: the company's, or the program's for an empty code; nothing for a company
// that is not present.
std::optional<QString> fichierLu(const QString& code)
{
    if (code.isEmpty()) return fichierProgramme();
    if (!societePresente(code)) return std::nullopt;
    return fichierSte(code);
}

// The lines of a version file; nothing when it cannot be read. Lines end at CR LF, as the
// files are written, or at a lone CR or LF.
std::optional<QStringList> litLignes(const QString& chemin)
{
    if (!core::FichierExiste(chemin)) return std::nullopt;
    const std::optional<QString> texte = win::litFichierTexte(chemin);
    if (!texte) return std::nullopt;
    QString t = *texte;
    // CR LF pairs go first: turning single CRs into breaks before that would make two lines of
    // each pair and shift the line numbers the readers rely on.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lignes = t.split(QLatin1Char('\n'));
    // The break ending the last line would otherwise count as one more, empty line. An empty file
    // gives an empty list, which callers can tell from a file that could not be read.
    if (!lignes.isEmpty() && lignes.last().isEmpty()) lignes.removeLast();
    return lignes;
}

// Numbers start at 1. A line past the end reads as empty, so a short file gives version 0, and
// writers that rebuild a file by position still put each line in its place.
QString ligneNumero(const QStringList& lignes, int numero)
{
    return numero <= lignes.size() ? lignes.at(numero - 1) : QString();
}

// `libelle` is set only when the separator is found, and keeps the capitals written in the file.
bool estLibellee(const QString& l, QString& libelle)
{
    const int pos = l.indexOf(kSeparateurLibelle);
    if (pos < 0) return false;
    libelle = l.left(pos);
    return true;
}

// Writes the lines back in one piece; a read-only file is made writable for the write and put
// back as it was. False, after telling the user with `messageLectureSeule`, when it stays refused.
bool reecrit(const QString& chemin, const QStringList& lignes, const QString& messageLectureSeule)
{
    QString texte;
    for (const QString& l : lignes)
        texte += l + QStringLiteral("\r\n");
    if (win::ecritFichierTexte(chemin, texte)) return true;
    // The attributes are noted before they are cleared, because setting FILE_ATTRIBUTE_NORMAL
    // drops them all and they could not be restored otherwise.
    const win::DWORD attributs = win::GetFileAttributes(chemin);
    const bool change = attributs != win::INVALID_FILE_ATTRIBUTES
        && win::SetFileAttributes(chemin, win::FILE_ATTRIBUTE_NORMAL);
    const bool ecrit = win::ecritFichierTexte(chemin, texte);
    // Done whether or not the second write worked; skipped when the attributes could not be read
    // or changed, as there is then nothing to restore.
    if (change) win::SetFileAttributes(chemin, attributs);
    if (!ecrit) core::MsgBoite(messageLectureSeule, kTitreLectureSeule);
    return ecrit;
}

const QString& messageLectureSeule()
{
    static const QString m = QStringLiteral(
        "!#Le fichier système Ste.dat, présent dans le répertoire@du dossier courant, est en lecture "
        "seule !@@La mise à jour de ce fichier est indispensable dans le@contexte actuel.@@Pour "
        "permettre la mise à jour de ce fichier, modifiez@l'attribut lecture seule du fichier Ste.dat "
        "et tentez à@nouveau l'ouverture du dossier.");
    return m;
}

// Each reader and writer journals its own errors with its context code and answers 0.
template <class F> auto protege(const QString& contexte, F&& f) -> decltype(f())
{
    // Only vb::Erreur is caught; other exceptions pass through. The empty braces give 0 for a
    // number and 0.0.0 for a Version, and the if constexpr lets the same template serve writers
    // that return nothing.
    try {
        return f();
    } catch (const vb::Erreur&) {
        core::GereErreur(contexte);
        if constexpr (!std::is_void_v<decltype(f())>) return {};
    }
}

// An absent company, an unreadable file and a missing line all end as an empty text, which both
// parsers turn into zero.
QString ligneVersion(const QString& code, int numero)
{
    const std::optional<QString> chemin = fichierLu(code);
    if (!chemin) return {};
    const std::optional<QStringList> lignes = litLignes(*chemin);
    return lignes ? ligneNumero(*lignes, numero) : QString();
}

} // namespace

// "Structure : 2.1.5" loses its label, then 2 gives 20000, 1 gives 1000 and 5 is added: 21005. The
// sum is made in 64 bits and narrowed only at the end by borne.
qint32 ValeurVersion(const QString& texte)
{
    const QString t = apresDeuxPoints(texte);
    if (t.isEmpty()) return 0;
    const int point = t.indexOf(QLatin1Char('.'));
    if (point < 0) return borne(nombreArrondi(t));
    qint64 valeur = nombreArrondi(t.left(point)) * 10000;
    const QString reste = t.mid(point + 1).trimmed();
    const int second = reste.indexOf(QLatin1Char('.'));
    // A single "." counts its second part too: 2.1 is 2.1.0, not 2.0.0.
    if (second < 0) return borne(valeur + nombreArrondi(reste) * 1000);
    valeur += nombreArrondi(reste.left(second)) * 1000;
    const QString fin = reste.mid(second + 1).trimmed();
    if (!fin.isEmpty()) valeur += nombreArrondi(fin);
    return borne(valeur);
}

// A text without a dot is split by division: 21005 / 10000 is 2, the remainder 1005 / 1000 is 1,
// and 5 is left. A dotted one is cut at its dots; value() gives an empty text for a part that is
// not there, so "2.1" is 2, 1, 0.
Version LitVersion(const QString& texte)
{
    const QString t = apresDeuxPoints(texte);
    if (!t.contains(QLatin1Char('.'))) {
        const qint64 n = ValeurVersion(t);
        return { n / 10000, (n % 10000) / 1000, n % 1000 };
    }
    const QStringList parties = t.split(QLatin1Char('.'));
    Version v;
    v.majeure = nombreArrondi(parties.value(0));
    v.mineure = nombreArrondi(parties.value(1));
    v.revision = nombreArrondi(parties.value(2));
    return v;
}

// A vb::Erreur on the way is journaled under "GVS" and also answers 0, so 0 does not tell a failed
// reading from an absent version.
qint32 VersionSte(const QString& code)
{
    return protege(QStringLiteral("GVS"), [&] { return ValeurVersion(ligneVersion(code, 2)); });
}

qint32 VersionParam(const QString& code)
{
    return protege(QStringLiteral("GVP"), [&] { return ValeurVersion(ligneVersion(code, 3)); });
}

Version VersionStructure(const QString& code)
{
    return protege(QStringLiteral("GVS"), [&] { return LitVersion(ligneVersion(code, 2)); });
}

Version VersionParametres(const QString& code)
{
    return protege(QStringLiteral("GVP"), [&] { return LitVersion(ligneVersion(code, 3)); });
}

void VerifVersions(const QString& code, bool& structureAJour, bool& parametresAJour, bool demande,
    bool& reponse)
{
    try {
        // Component by component: the numbers alone would put 1.10.0 level with 2.0.0.
        structureAJour = VersionStructure(code) >= VersionStructure(QString());
        // Worked out before the early return, so the caller gets the parameters' result in both
        // cases. An absent company reads as 0.0.0 and is older than a program at 2.1.5; a missing
        // VUREZO.dat also reads as 0.0.0, and a company at 2.1.5 then counts as up to date.
        parametresAJour = VersionParametres(code) >= VersionParametres(QString());
        if (structureAJour) return;
        reponse = demande ? DemandeReorganisation() : false;
    } catch (const vb::Erreur&) {
        core::GereErreur(QStringLiteral("VVS"));
    }
}

qint32 LitLigneVersion(const QString& code, const QString& libelle)
{
    return protege(QStringLiteral("GS"), [&]() -> qint32 {
        const std::optional<QString> chemin = fichierLu(code);
        if (!chemin) return 0;
        qint32 valeur = 0;
        for (const QString& l : litLignes(*chemin).value_or(QStringList())) {
            QString lu;
            // In "Version Soc Appli : 21005" the label takes 17 characters and the separator 3, so
            // the value starts at index 20. The loop goes on after a match, which is how the last
            // line wins.
            if (estLibellee(l, lu) && lu.toUpper() == libelle.toUpper())
                valeur = ValeurVersion(l.mid(lu.size() + kSeparateurLibelle.size()));
        }
        return valeur;
    });
}

void EcritLigneVersion(const QString& code, const QString& libelle, const QString& valeur)
{
    protege(QStringLiteral("ES"), [&] {
        if (!societePresente(code)) return;
        std::optional<QStringList> lignes = litLignes(fichierSte(code));
        if (!lignes) return;
        bool trouve = false;
        for (QString& l : *lignes) {
            QString lu;
            if (estLibellee(l, lu) && lu.toUpper() == libelle.toUpper()) {
                l = lu + kSeparateurLibelle + valeur;
                trouve = true;
            }
        }
        if (!trouve) lignes->append(libelle + kSeparateurLibelle + valeur);
        reecrit(fichierSte(code), *lignes, messageLectureSeule());
    });
}

namespace {
    void ecritVersionAppliSiAbsente(const QString& libelle, qint32 numero)
    {
        const QString code = core::dossier().CodeDossier;
        // 0 stands for absent, so an existing line whose value reads as 0 is replaced too.
        if (LitLigneVersion(code, libelle) == 0) EcritLigneVersion(code, libelle, QString::number(numero));
    }
} // namespace

void EcritVersionSocAppli(qint32 numero)
{
    ecritVersionAppliSiAbsente(QStringLiteral("Version Soc Appli"), numero);
}

void EcritVersionPrmAppli(qint32 numero)
{
    ecritVersionAppliSiAbsente(QStringLiteral("Version Prm Appli"), numero);
}

void EcritNomSte()
{
    const core::DossierOuvert& d = core::dossier();
    try {
        if (!societePresente(d.CodeDossier)) return;
        const std::optional<QStringList> lignes = litLignes(fichierSte(d.CodeDossier));
        if (!lignes) return;
        reecrit(fichierSte(d.CodeDossier),
            { d.RaisonSocialeDossier, ligneNumero(*lignes, 2), ligneNumero(*lignes, 3) },
            QStringLiteral("!#Le fichier système Ste.dat, présent dans le répertoire@du dossier courant, "
                           "est en lecture seule !@@Le nom du dossier affiché dans la liste des "
                           "dossiers@ne peut donc pas être mis à jour.@@Pour permettre la mise à jour "
                           "de ce fichier, modifiez@l'attribut lecture seule du fichier Ste.dat et "
                           "validez à@nouveau cette fiche."));
    } catch (const vb::Erreur&) {
        core::GereErreur(QStringLiteral("ENS"));
    }
}

void EcritVersionParam(const QString& code)
{
    protege(QStringLiteral("EVP"), [&] {
        if (!societePresente(code)) return;
        const std::optional<QStringList> programme = litLignes(fichierProgramme());
        const std::optional<QStringList> lignes = litLignes(fichierSte(code));
        // Both files must have been read before anything is written, since a missing one would put
        // empty lines in place of good ones.
        if (!programme || !lignes) return;
        reecrit(fichierSte(code),
            { ligneNumero(*lignes, 1), ligneNumero(*lignes, 2), ligneNumero(*programme, 3) },
            messageLectureSeule());
    });
}

void EcritVersionSte(const QString& code)
{
    protege(QStringLiteral("EVS"), [&] {
        if (!societePresente(code)) return;
        const std::optional<QStringList> programme = litLignes(fichierProgramme());
        const std::optional<QStringList> lignes = litLignes(fichierSte(code));
        if (!programme || !lignes) return;
        QString quatrieme = ligneNumero(*lignes, 4);
        if (quatrieme.isEmpty()) quatrieme = kPreReorg + apresDeuxPoints(ligneNumero(*lignes, 2));
        reecrit(fichierSte(code),
            { ligneNumero(*lignes, 1), ligneNumero(*programme, 2), ligneNumero(*lignes, 3), quatrieme },
            messageLectureSeule());
    });
}

void SupprimeVersionPreReorg(const QString& code)
{
    protege(QStringLiteral("SVPR"), [&] {
        if (!societePresente(code)) return;
        const std::optional<QStringList> lignes = litLignes(fichierSte(code));
        if (!lignes) return;
        reecrit(fichierSte(code), lignes->mid(0, 3), messageLectureSeule());
    });
}

// The key must hold at least one byte, as both methods index it modulo its size.
Brouilleur::Brouilleur(const QByteArray& cle)
    : m_cle(cle)
{
}

QString Brouilleur::brouille(const QString& texte) const
{
    QString resultat;
    resultat.reserve(texte.size());
    for (qsizetype j = 0; j < texte.size(); ++j) {
        int a = codeAnsi(texte.at(j)) + static_cast<unsigned char>(m_cle.at(j % m_cle.size())) + 32;
        // With a key byte of 100, "A" (65) becomes 197, while "é" (233) adds up to 365 and wraps
        // to 142. Taking off 223 rather than 256 keeps wrapped codes at 33 or more, clear of the
        // control codes.
        if (a >= 256) a -= 223;
        resultat += codepage::cp1252Char(a);
    }
    return resultat;
}

QString Brouilleur::debrouille(const QString& texte) const
{
    QString resultat;
    resultat.reserve(texte.size());
    for (qsizetype j = 0; j < texte.size(); ++j) {
        int a = codeAnsi(texte.at(j)) - static_cast<unsigned char>(m_cle.at(j % m_cle.size())) - 32;
        // Undoes the wrap: 142 - 100 - 32 is 10, below 32, so 223 is added back and gives 233. The
        // key byte depends on the position, so a piece cut from the middle of a scrambled text
        // decodes only if it starts at a multiple of the key's length.
        if (a < 32) a += 223;
        resultat += codepage::cp1252Char(a);
    }
    return resultat;
}

namespace {
const Brouilleur& brouilleurTextes()
{
    // Built on first use, then shared by both functions below. Texts already stored depend on this
    // key and would no longer decode if it changed.
    static const Brouilleur b(QByteArrayLiteral("Vz#Tx7qL"));
    return b;
}
} // namespace

QString CrypteTexte(const QString& texte)
{
    return brouilleurTextes().brouille(texte);
}

QString DecrypteTexte(const QString& texte)
{
    return brouilleurTextes().debrouille(texte);
}

} // namespace session
