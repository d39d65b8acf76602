/*
 * Keeps preferences as text lines "[code|parameter;workstation]value" in StePref.Dat, with
 * defaults taken from an XML resource. GetPref and PutPref both go through MoteurPreference, which
 * hands the file's content to CalculePreference and gets back the answer and, if something must
 * change, the whole new text. A read can therefore write: a default, or a general value used for a
 * parameter, is stored as a line of its own. MoteurPreference alone touches the stored file's
 * content, and repeats the calculation under the lock before a change. The definitions are loaded
 * on first need and shared by the lookups.
 */
#include "company/preferences.h"
#include "core/processus.h"

#include "core/environnement.h"
#include "core/etat.h"
#include "core/valeurs.h"
#include "platform/codepage/codepage.h"
#include "platform/vb/erreur.h"
#include "platform/vb/numeroserreur.h"
#include "platform/vb/variant.h"
#include "platform/win/chemins.h"
#include "platform/win/erreurs.h"
#include "platform/win/fichieratomique.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>

namespace company {
namespace {

    const QString kFinLigne = QStringLiteral("\r\n");

    bool drapeau(const QString& texte) { return vb::CBool(vb::Variant(texte)); }

    // The element's own "visible" text: 1 when missing.
    bool visibleTexte(const qorxml::Element& e)
    {
        return e.GetChildText(QStringLiteral("visible"), QStringLiteral("1")).trimmed() == QLatin1String("1");
    }

    // Depth first, in document order: the first element with an `id` child of exactly this text
    // wins, and it is that element, not the `id`, that is returned. A null element means not
    // found.
    qorxml::Element cherchePreference(const qorxml::Element& e, const QString& code)
    {
        for (const qorxml::Element& id : e.Children(QStringLiteral("id")))
            if (id.Text() == code) return e;
        for (const qorxml::Element& enfant : e.Children()) {
            const qorxml::Element trouve = cherchePreference(enfant, code);
            if (trouve) return trouve;
        }
        return {};
    }

    // Start of the line whose key is `cle`, or -1: keys are matched at the start of a line only.
    qsizetype chercheLigne(const QString& texte, const QString& cle)
    {
        // The first line has no line break before it, so it needs a test of its own. Elsewhere the
        // break is part of the search and is then skipped: in "[A]1\r\n[B]2\r\n" the key "[B]" is
        // found at 4 and the line starts at 6. A key quoted inside a value is thus not taken for a
        // line.
        if (texte.startsWith(cle)) return 0;
        const qsizetype p = texte.indexOf(kFinLigne + cle);
        return p < 0 ? -1 : p + kFinLigne.size();
    }

    // A value never carries a line break into the file: it would start a line of its own.
    QString valeurSurUneLigne(QString valeur)
    {
        // The pair goes first so that it becomes one blank, not two: "a\r\nb" gives "a b".
        valeur.replace(kFinLigne, QStringLiteral(" "));
        valeur.replace(QLatin1Char('\r'), QLatin1Char(' '));
        valeur.replace(QLatin1Char('\n'), QLatin1Char(' '));
        return valeur;
    }

} // namespace

// ---------------------------------------------------------------------------------------------
// Definitions

void DefinitionsPreferences::ChargeDefinitionsPreferences()
{
    if (m_document || m_essaye) return;
    // Set before the attempt, so a missing or unreadable resource is not tried again at every
    // lookup.
    m_essaye = true;
    core::ServicesDemarrage& services = core::servicesDemarrage();
    const QString nom = services.LitCleRessource(QStringLiteral("application_prefs"));
    if (nom.isEmpty()) return;
    const QString chemin = services.ExtraitFichierRessource(nom);
    if (chemin.isEmpty()) return;
    try {
        qorxml::Document document;
        document.Load(win::cheminLinux(chemin));
        if (!document.Root()) return;
        // Kept only once it has loaded and has a root, so the other methods may use Root() as soon
        // as m_document is set.
        m_document = document;
    } catch (const std::exception&) {
        // No definitions: defaults are empty and not per workstation.
    }
}

qorxml::Element DefinitionsPreferences::TrouveDefinition(const QString& code)
{
    ChargeDefinitionsPreferences();
    if (!m_document) return {};
    return cherchePreference(m_document->Root(), code);
}

// Lays a `spef` element over a definition when its tag is in the application's own list. Only the
// children present replace a field, the others keep their value; with several matching elements
// the later one wins. `id`, `section` and `niv` cannot be replaced this way.
void DefinitionsPreferences::AppliqueSpecifique(TypeDefPreference& d, const qorxml::Element& specifique)
{
    if (!specifique.HasChildNodes()) return;
    const QString tag = specifique.GetAttribute(QStringLiteral("tag"));
    if (tag.isEmpty()) return;
    const QString tags = core::servicesDemarrage().LitCleRessource(QStringLiteral("application_spef_tags"));
    if (tags.isEmpty() || !core::DansListe(tags, tag)) return;
    const auto texte = [&](const char* nom, QString& champ) {
        const qorxml::Element e = specifique.FirstChild(QString::fromLatin1(nom));
        if (e) champ = e.Text();
    };
    const auto booleen = [&](const char* nom, bool& champ) {
        const qorxml::Element e = specifique.FirstChild(QString::fromLatin1(nom));
        if (e) champ = drapeau(e.Text());
    };
    texte("nom", d.nom);
    texte("vdf", d.vdf);
    texte("fmts", d.fmts);
    texte("types", d.types);
    texte("condition", d.condition);
    booleen("modifs", d.modifs);
    booleen("visible", d.visible);
    texte("note", d.note);
    texte("vue", d.vue);
    booleen("perso", d.perso);
    booleen("testervaleur", d.testervaleur);
}

TypeDefPreference DefinitionsPreferences::ChargeDefPreferences(const qorxml::Element& e)
{
    const auto texte = [&](const char* nom) { return e.GetChildText(QString::fromLatin1(nom)); };
    TypeDefPreference d;
    d.id = texte("id");
    d.section = texte("section");
    d.niv = vb::CInt(vb::Variant(texte("niv")));
    d.nom = texte("nom");
    d.vdf = texte("vdf");
    d.fmts = texte("fmts");
    d.types = texte("types");
    d.condition = texte("condition");
    d.modifs = drapeau(texte("modifs"));
    // Unlike the other flags, this one has a default text: a definition without `visible` is
    // shown.
    d.visible = drapeau(e.GetChildText(QStringLiteral("visible"), QStringLiteral("1")));
    d.note = texte("note");
    d.vue = texte("vue");
    d.perso = drapeau(texte("perso"));
    d.testervaleur = drapeau(texte("testervaleur"));
    for (const qorxml::Element& s : e.Children(QStringLiteral("spef")))
        AppliqueSpecifique(d, s);
    // A hidden section hides everything it holds.
    for (qorxml::Element parent = e.Parent(); d.visible && parent; parent = parent.Parent()) {
        // A scratch record for each ancestor: its own `spef` elements may change its visibility,
        // and whatever else they fill is dropped. The climb ends at the first hidden ancestor.
        TypeDefPreference section;
        section.visible = visibleTexte(parent);
        for (const qorxml::Element& s : parent.Children(QStringLiteral("spef")))
            AppliqueSpecifique(section, s);
        d.visible = section.visible;
    }
    return d;
}

// Walks the tree parent first; a null `courant` starts it and each call moves it on. With A
// holding A1 and A2, then B, the calls give A, A1, A2, B. If A's own text hides it, A is still
// returned but its children are skipped: A, B. At the end the result is false and `courant` stays
// on the last element.
bool DefinitionsPreferences::DefinitionSuivante(qorxml::Element& courant, TypeDefPreference& definition)
{
    ChargeDefinitionsPreferences();
    if (!m_document) return false;
    const qorxml::Element racine = m_document->Root();
    qorxml::Element suivant;
    if (!courant) {
        suivant = racine.FirstChild();
    } else {
        if (visibleTexte(courant)) suivant = courant.FirstChild(QStringLiteral("pref"));
        // Without a child to enter, tries the next sibling, then that of each ancestor: from A2
        // nothing follows, so A is tried and gives B. Stopping at the root keeps the walk inside
        // the document.
        for (qorxml::Element e = courant; !suivant && e && !(e == racine); e = e.Parent())
            suivant = e.NextSibling(QStringLiteral("pref"));
    }
    if (!suivant) return false;
    courant = suivant;
    definition = ChargeDefPreferences(suivant);
    return true;
}

void DefinitionsPreferences::DefautPreference(const QString& code, QString& vdf, bool& perso)
{
    // Set first, so an unknown code or missing definitions give an empty default that is not per
    // workstation.
    vdf.clear();
    perso = false;
    try {
        const qorxml::Element e = TrouveDefinition(code);
        if (!e) return;
        vdf = e.GetChildText(QStringLiteral("vdf"));
        const qorxml::Element p = e.FirstChild(QStringLiteral("perso"));
        if (p) perso = drapeau(p.Text());
        TypeDefPreference d;
        d.vdf = vdf;
        d.perso = perso;
        for (const qorxml::Element& s : e.Children(QStringLiteral("spef"))) {
            AppliqueSpecifique(d, s);
            // Copied back after each `spef`, so an error in a later one does not lose what the
            // earlier ones set.
            vdf = d.vdf;
            perso = d.perso;
        }
    } catch (const std::exception&) {
        // What was read before the error stands.
    }
}

// ---------------------------------------------------------------------------------------------
// Store

QString ParametreDansCle(const QString& parametre)
{
    QString r;
    r.reserve(parametre.size());
    for (const QChar c : parametre) {
        switch (c.unicode()) {
        case '%':
        case ']':
        case ';':
        case '|':
        case '\r':
        case '\n':
            // These characters would end or split a key, or break its line. "A|B" becomes "A%7CB",
            // and a line feed "%0A", padded to two digits. "%" is escaped too, or the parameters
            // "|" and "%7C" would share a key.
            r += QLatin1Char('%') + QString::number(c.unicode(), 16).toUpper().rightJustified(2, u'0');
            break;
        default:
            r += c;
        }
    }
    return r;
}

// Works on text alone and touches no file, so the caller can run it twice. No `valeur` means a
// read. In the result, `parPoste` tells which kind of line was used, and an unset `nouveauTexte`
// means the file can stay as it is.
IssuePreference CalculePreference(const QString& texteFichier, const QString& code, std::optional<bool> parPoste,
    const std::optional<QString>& valeur, const std::optional<QString>& defaut, const QString& prefixe,
    const QString& poste, const std::function<void(QString&, bool&)>& defautDefinition)
{
    IssuePreference r;
    r.parPoste = parPoste;
    if (code.isEmpty()) return r;
    const QString suffixe = prefixe.isEmpty() ? QString() : QLatin1Char('|') + ParametreDansCle(prefixe);
    const bool ecriture = valeur.has_value();
    QString v = ecriture ? valeurSurUneLigne(*valeur) : QString();

    QString texte = texteFichier;
    // With the last line closed, the search for a line's end below cannot fail, and an appended
    // line starts on a line of its own.
    if (!texte.isEmpty() && !texte.endsWith(kFinLigne)) texte += kFinLigne;

    // Lookup: the own key, else the line without the parameter, general lines first.
    qsizetype debut = -1;
    QString cle;
    bool lignePropre = false;
    if (!texte.isEmpty()) {
        const bool donne = parPoste.has_value();
        const bool posteSeul = donne && *parPoste;
        const auto essaie = [&](const QString& candidate, bool propre) {
            // The first candidate found wins; later ones are passed over.
            if (debut >= 0) return;
            const qsizetype p = chercheLigne(texte, candidate);
            if (p < 0) return;
            debut = p;
            cle = candidate;
            lignePropre = propre;
        };
        // For code "Marge", parameter "X" and workstation "07" the order is "[Marge|X]",
        // "[Marge]", "[Marge|X;07]", "[Marge;07]". `parPoste` false keeps the first two, true the
        // last two, unset tries all four.
        if (!posteSeul) {
            r.parPoste = false;
            essaie(QLatin1Char('[') + code + suffixe + QLatin1Char(']'), true);
            if (!suffixe.isEmpty()) essaie(QLatin1Char('[') + code + QLatin1Char(']'), false);
        }
        if (debut < 0 && (!donne || posteSeul)) {
            r.parPoste = true;
            const QString pst = QLatin1Char(';') + poste + QLatin1Char(']');
            essaie(QLatin1Char('[') + code + suffixe + pst, true);
            if (!suffixe.isEmpty()) essaie(QLatin1Char('[') + code + pst, false);
        }
    }

    bool ecrire = ecriture;
    QString ligneLue; // the call's own line as the file holds it, when it has one
    if (debut >= 0) {
        const qsizetype finLigne = texte.indexOf(kFinLigne, debut);
        const QString valeurLue = texte.mid(debut + cle.size(), finLigne - debut - cle.size());
        if (lignePropre) {
            ligneLue = cle + valeurLue;
            // The own line leaves the working copy and is put back at the end if something is
            // written, so a key is not doubled. When nothing is written this copy is dropped and
            // the file keeps its line.
            texte.remove(debut, finLigne + kFinLigne.size() - debut);
            if (!ecriture) v = valeurLue;
        } else if (!ecriture) {
            // The general line answers for the parameter, which gets a line of its own.
            v = valeurLue.trimmed();
            // The line without the parameter stays in place. With "[Marge]12", reading "X" returns
            // "12" and adds "[Marge|X]12"; a later write for "X" then leaves the general value
            // alone. A blank general value counts as none.
            if (!v.isEmpty()) ecrire = true;
        }
    }

    // An own line with nothing after its key counts as no value, so a read goes on to the default.
    // The caller's default goes before the definition's.
    if (!ecriture && v.isEmpty()) {
        if (defaut) {
            v = valeurSurUneLigne(*defaut);
        } else {
            bool perso = false;
            defautDefinition(v, perso);
            v = valeurSurUneLigne(v);
            // Here the definition also settles whether the line is general or per workstation,
            // replacing where the lookup ended; the line may thus come back under the other key.
            r.parPoste = perso;
        }
        ecrire = true;
    }

    if (ecrire) {
        // Still unset only when the text was empty, so that no lookup ran, and the caller left the
        // choice open: the definition decides.
        if (!r.parPoste) {
            QString vdf;
            bool perso = false;
            defautDefinition(vdf, perso);
            r.parPoste = perso;
        }
        const QString ligne = QLatin1Char('[') + code + suffixe
            + (*r.parPoste ? QLatin1Char(';') + poste : QString()) + QLatin1Char(']') + v;
        // A read whose own line already holds what it would write (an empty value whose default
        // is empty) leaves the file as it is.
        if (ecriture || ligne != ligneLue) r.nouveauTexte = texte + ligne + kFinLigne;
    }
    r.valeur = v;
    return r;
}

// An empty path stands for no company open, and callers test for it. The name is joined directly,
// so the folder must end with its separator.
QString MagasinPreferences::cheminFichier()
{
    const QString& dossier = core::dossier().RepDossier;
    if (dossier.isEmpty()) return {};
    return dossier + QStringLiteral("StePref.Dat");
}

// `parPoste` goes in as the caller's choice, or unset, and comes out as the kind of line used. An
// empty code returns at once and leaves it alone. File trouble is thrown as vb::Erreur.
QString MagasinPreferences::MoteurPreference(const QString& code, std::optional<bool>& parPoste,
    const std::optional<QString>& valeur, const std::optional<QString>& defaut, const QString& prefixe)
{
    if (code.isEmpty()) return {};
    const QString poste = core::programme().NumPoste;
    const auto defautDefinition = [&](QString& vdf, bool& perso) { m_definitions.DefautPreference(code, vdf, perso); };
    // Reads `parPoste` by reference, so it must not be assigned before the last calculation: a
    // read that goes on to the lock has to start again from the caller's choice, not from the
    // first pass's result.
    const auto calcule = [&](const QByteArray& contenu) {
        return CalculePreference(
            codepage::fromCp1252(contenu), code, parPoste, valeur, defaut, prefixe, poste, defautDefinition);
    };

    const QString cheminWin = cheminFichier();
    if (cheminWin.isEmpty()) {
        // No company open: the answer of an empty file, and nothing stored.
        const IssuePreference r = calcule(QByteArray());
        parPoste = r.parPoste;
        return r.valeur;
    }
    const QString chemin = win::cheminLinux(cheminWin);

    // A read that finds its value changes nothing and needs no lock.
    const std::optional<QByteArray> lu = win::litFichierEntier(chemin);
    // Missing is an empty file (another workstation may be creating it this very moment).
    if (!lu && win::GetLastError() != win::ERROR_FILE_NOT_FOUND) throw vb::Erreur(vb::ErrAccesFichier);
    // A write skips this pass, since it yields a new text even when the value is the same.
    if (!valeur) {
        const IssuePreference r = calcule(lu.value_or(QByteArray()));
        if (!r.nouveauTexte) {
            parPoste = r.parPoste;
            return r.valeur;
        }
    }

    // A change runs again on the file as it stands under the lock, so another workstation's
    // write made meanwhile is kept.
    IssuePreference r;
    const bool ecrit = win::metAJourFichier(chemin, [&](const QByteArray& contenu, bool) -> std::optional<QByteArray> {
        // Assigned inside the update so that the value returned belongs to the text under the
        // lock. If another workstation has stored the line since the first read, there may be
        // nothing left to write.
        r = calcule(contenu);
        if (!r.nouveauTexte) return std::nullopt;
        return codepage::toCp1252(*r.nouveauTexte);
    });
    // 76 when the folder itself does not exist, 75 when it does but the file could not be updated.
    if (!ecrit) throw vb::Erreur(QFileInfo(chemin).absoluteDir().exists() ? 75 : 76);
    parPoste = r.parPoste;
    return r.valeur;
}

QString MagasinPreferences::GetPref(const QString& id, const QString& parametre)
{
    std::optional<bool> parPoste;
    return MoteurPreference(id, parPoste, std::nullopt, std::nullopt, parametre);
}

// Unlike GetPref, takes the parameter from the member `Parametre`, which must be set beforehand.
// It is not cleared here, so it also applies to the next write.
void MagasinPreferences::PutPref(const QString& id, const QString& valeur)
{
    std::optional<bool> parPoste;
    MoteurPreference(id, parPoste, valeur, std::nullopt, Parametre);
}

void MagasinPreferences::Preference_OpenFichier()
{
    // Counted even when the file cannot be opened, so each call needs its Preference_CloseFichier.
    // Nested calls share one handle; a failed open is tried again by the next call.
    ++m_ouvertures;
    if (m_fichier) return;
    const QString cheminWin = cheminFichier();
    if (cheminWin.isEmpty()) return;
    auto fichier = std::make_unique<QFile>(win::cheminLinux(cheminWin));
    if (fichier->open(QIODevice::ReadOnly)) m_fichier = std::move(fichier);
}

void MagasinPreferences::Preference_CloseFichier()
{
    --m_ouvertures;
    if (m_ouvertures > 0) return;
    m_fichier.reset();
    // A close too many brings the count to -1; put back to 0, it does not upset the next opening.
    m_ouvertures = 0;
}

// Lets go of the handle whatever the count, so closes still pending from before must not follow a
// new opening.
void MagasinPreferences::reinitialise()
{
    m_fichier.reset();
    m_ouvertures = 0;
    Parametre.clear();
    m_definitions.Oublie();
}

MagasinPreferences& preferences()
{
    return core::processus().etat<MagasinPreferences>();
}

} // namespace company
