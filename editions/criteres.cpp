/*
 * Turns the text typed in a criteria field into a checked criterion and then into a Jet condition,
 * and keeps the windows' criteria as named sets in SysEditions. VerifieCritere normalises and
 * checks the text; ElementsCritere cuts it into items, from which CritereSQL builds the condition.
 * A window registers its ParamEdition, which restores the default set of its key, and VideFiltre
 * takes the record out again. Saving and restoring pass through that record, which links the
 * criteria window, the filter window and the name of the set in use.
 */
#include "editions/criteres.h"

#include "core/etat.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/processus.h"
#include "core/valeurs.h"
#include "editions/requeteecran.h"
#include "lists/liste.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/erreur.h"

namespace editions {

namespace {

    const QString kErreurSaisie = QStringLiteral("Erreur de saisie");
    const QString kPiochage = QStringLiteral("Piochage");
    // TagsFiltre writes this many tags and RestaureTagsFiltre looks for as many, so both follow a
    // change here.
    constexpr int kTags = 6;

    bool estTout(const QString& critere)
    {
        const QString t = critere.trimmed();
        return t.isEmpty() || t.compare(Tout, Qt::CaseInsensitive) == 0;
    }

    bool estMotif(const QString& valeur)
    {
        for (const QChar c : valeur)
            if (c == u'*' || c == u'?' || c == u'#' || c == u'[') return true;
        return false;
    }

    // "A-C" or "A>C": the position of the separator, -1 when the item is one value. A leading
    // sign of a signed number is no separator.
    int separateurPlage(const QString& element, bool signe)
    {
        // ">" wins over "-" wherever it stands, which lets a signed range such as -5>10 split at
        // position 2.
        const int sup = element.indexOf(u'>');
        if (sup >= 0) return sup;
        if (signe) return -1;
        // A "-" between brackets is a pattern's range of characters: [4-5]01.
        int crochets = 0;
        for (int i = 0; i < element.size(); ++i) {
            const QChar c = element.at(i);
            if (c == u'[') ++crochets;
            else if (c == u']' && crochets > 0) --crochets;
            else if (c == u'-' && crochets == 0) return i;
        }
        // An unclosed bracket also ends here: in "[4-5" the count never returns to zero, so the
        // "-" does not separate.
        return -1;
    }

    // Accepts digits with at most one decimal mark, and a leading "-" only when signs are allowed.
    // Since a criterion is split at "," beforehand, only "." can reach this check as a mark: "1,5"
    // is the two items 1 and 5.
    bool estNombre(const QString& valeur, bool signe)
    {
        QString v = valeur;
        if (signe && v.startsWith(u'-')) v.remove(0, 1);
        if (v.isEmpty()) return false;
        bool virgule = false;
        for (const QChar c : v) {
            if (c == u',' || c == u'.') {
                if (virgule) return false;
                virgule = true;
            } else if (!c.isDigit()) {
                return false;
            }
        }
        return true;
    }

    // Numbers are converted and written again by sqlNombre rather than copied from the typed text;
    // everything else is quoted as text.
    QString litteral(const QString& valeur, bool numerique)
    {
        if (numerique) return jetsql::sqlNombre(vb::CDbl(vb::Variant(valeur)));
        return LitteralSQL(valeur, dao::dbText);
    }

    // Holds bare pointers to records owned by their windows, so a record has to leave through
    // VideFiltre before it is destroyed.
    struct EtatCriteres
    {
        QList<ParamEdition*> enregistres;
    };
    EtatCriteres& etatCriteres()
    {
        return core::processus().etat<EtatCriteres>();
    }

    // Fetched at each call instead of being kept, so a query goes to the database DbDossier
    // designates at that moment.
    dao::Database& baseDossier()
    {
        return core::base().DbDossier;
    }

} // namespace

// ---------------------------------------------------------------- the grammar

QList<ElementCritere> ElementsCritere(const QString& critere)
{
    QList<ElementCritere> elements;
    if (estTout(critere)) return elements;
    for (const QString& brut : critere.split(u',')) {
        const QString e = brut.trimmed();
        // Empty items are skipped here, whereas VerifieCritere refuses them. A text made only of
        // commas therefore gives no items, like "Tout".
        if (e.isEmpty()) continue;
        ElementCritere el;
        const int sep = separateurPlage(e, false);
        // A separator in first position does not make a range. This function is not told whether
        // numbers are signed, and the test keeps "-5" as one value.
        if (sep > 0) {
            el.plage = true;
            el.debut = e.left(sep).trimmed();
            el.fin = e.mid(sep + 1).trimmed();
        } else {
            el.debut = e;
            el.motif = estMotif(e);
        }
        elements.append(el);
    }
    return elements;
}

// The caller's text is changed even when a message is returned: it is already trimmed and
// upper-cased by then.
QString VerifieCritere(QString& critere, const ControleCritereOptions& options)
{
    if (estTout(critere)) {
        critere = Tout;
        return {};
    }
    critere = critere.trimmed().toUpper();
    const QString longueur = QStringLiteral("!#La longueur maximum d'une zone est de %1 caractères.").arg(options.longueur);
    for (const QString& brut : critere.split(u',')) {
        const QString e = brut.trimmed();
        if (e.isEmpty()) return QStringLiteral("!#Une zone de la liste est vide.@Séparez les zones par une seule virgule.");
        const int sep = separateurPlage(e, options.signe);
        QStringList valeurs;
        if (sep >= 0) {
            const QString debut = e.left(sep).trimmed();
            const QString fin = e.mid(sep + 1).trimmed();
            // The split is at the first separator, so "1-2-3" gives 1 and "2-3"; finding another
            // separator in the second part refuses it.
            if (debut.isEmpty() || fin.isEmpty() || separateurPlage(fin, options.signe) >= 0)
                return QStringLiteral("!#La fourchette '%1' doit avoir deux bornes, par exemple 401-411.").arg(e);
            if (estMotif(debut) || estMotif(fin))
                return QStringLiteral("!#Les caractères * ? # [ ne sont pas permis dans une fourchette.");
            valeurs << debut << fin;
        } else {
            valeurs << e;
            const int etoile = e.indexOf(u'*');
            // The first "*" must be the last character, so "4*1" and "4**" are both refused.
            if (etoile >= 0 && etoile != e.size() - 1)
                return QStringLiteral("!#Le caractère * n'est permis qu'en fin de zone.");
        }
        for (const QString& v : std::as_const(valeurs)) {
            // The limit applies to each value or bound, not to the whole criterion.
            if (v.size() > options.longueur) return longueur;
            // A pattern such as 4* is exempt from the number check, even in a numeric field.
            if (options.numerique && !estMotif(v) && !estNombre(v, options.signe))
                return QStringLiteral("!#La zone '%1' doit être un nombre.").arg(v);
        }
        if (sep >= 0 && options.numerique) {
            // Compared as numbers, because as text "9" comes after "10" and the range 9-10 would
            // be refused.
            if (vb::CDbl(vb::Variant(valeurs[0])) > vb::CDbl(vb::Variant(valeurs[1])))
                return QStringLiteral("!#La borne inférieure de la fourchette '%1' dépasse la borne supérieure.").arg(e);
        } else if (sep >= 0 && valeurs[0] > valeurs[1]) {
            return QStringLiteral("!#La borne inférieure de la fourchette '%1' dépasse la borne supérieure.").arg(e);
        }
    }
    return {};
}

bool ControleCritere(QString& critere, const ControleCritereOptions& options)
{
    const QString message = VerifieCritere(critere, options);
    if (message.isEmpty()) return true;
    core::MsgBoite(message, kErreurSaisie);
    return false;
}

QString CritereSQL(const QString& critere, const QString& table, const QString& champ, const CritereSQLOptions& options)
{
    const QList<ElementCritere> elements = ElementsCritere(critere);
    if (elements.isEmpty()) return {};
    const QString nom = NomQualifie(table, champ);
    QStringList conditions;
    for (const ElementCritere& e : elements) {
        if (e.plage) {
            QString debut = e.debut;
            QString fin = e.fin;
            // With length 6, the range 401-411 becomes "401" followed by three spaces up to "411"
            // followed by three characters 0xFF. Without the filling, 411999 would sort after the
            // bound 411 and be left out.
            if (options.completion && !options.numerique) {
                if (debut.size() < options.longueur) debut = debut.leftJustified(options.longueur, u' ');
                if (fin.size() < options.longueur) fin = fin.leftJustified(options.longueur, QChar(0xFF));
            }
            conditions << nom + QLatin1String(" BetWeen ") + litteral(debut, options.numerique) + QLatin1String(" And ")
                    + litteral(fin, options.numerique);
        } else if (e.motif) {
            // The pattern goes to Like as typed, without EchappeLike, which would take away the
            // meaning of its special characters. This branch comes before completion, so a pattern
            // gets no added "*".
            conditions << nom + QLatin1String(" Like ") + LitteralSQL(e.debut, dao::dbText);
        } else if (options.completion && !options.numerique && e.debut.size() < options.longueur) {
            // With length 6, the code 401 becomes Like "401*"; a code that already has the full
            // length falls through to "=".
            conditions << nom + QLatin1String(" Like ") + LitteralSQL(EchappeLike(e.debut) + u'*', dao::dbText);
        } else {
            conditions << nom + QLatin1String(" = ") + litteral(e.debut, options.numerique);
        }
    }
    if (conditions.size() == 1) return conditions.first();
    // The parentheses keep the OR together when the caller joins the condition to others with AND.
    return u'(' + conditions.join(QLatin1String(" OR ")) + u')';
}

// ---------------------------------------------------------------- picked identifiers

QString ListeSelection(ListeChoix& liste)
{
    QList<vb::Variant> ids = liste.identifiantsMarques();
    if (ids.isEmpty()) {
        const std::optional<vb::Variant> courant = liste.identifiantCourant();
        if (!courant) return Tout;
        ids.append(*courant);
    }
    QString texte;
    int retenues = 0;
    for (const vb::Variant& id : std::as_const(ids)) {
        const QString s = vb::CStr(id);
        // Counts the comma as well. With identifiers of three characters, 64 make 255 and fit; the
        // next would make 259, so the loop stops and the message says 64.
        const int longueur = texte.size() + (texte.isEmpty() ? 0 : 1) + s.size();
        if (longueur >= LongueurSelection) {
            core::MsgBoite(QStringLiteral("!#Seules %1 sélections ont été retenues.").arg(retenues), kPiochage);
            // Stops at the first identifier that does not fit; later ones are not tried, even if
            // shorter.
            break;
        }
        if (!texte.isEmpty()) texte += u',';
        texte += s;
        ++retenues;
    }
    return texte.isEmpty() ? Tout : texte;
}

namespace {

    // Adapts a browser list to ListeChoix so that both overloads of ListeSelection share one
    // algorithm. It only refers to the list, which must outlive it.
    class ChoixListe : public ListeChoix
    {
    public:
        explicit ChoixListe(lists::Liste& liste)
            : m_liste(liste)
        {
        }
        QList<vb::Variant> identifiantsMarques() override
        {
            QList<vb::Variant> ids;
            if (m_liste.NbrSelect() <= 0) return ids;
            // Either the end of the list or a null identifier stops the walk.
            for (vb::Variant id = m_liste.MoveFirst(); !m_liste.EOF_() && !id.isNull(); id = m_liste.MoveNext()) ids << id;
            return ids;
        }
        std::optional<vb::Variant> identifiantCourant() override
        {
            const vb::Variant id = m_liste.GetID();
            if (id.isNull() || id.isEmpty()) return std::nullopt;
            return id;
        }

    private:
        lists::Liste& m_liste;
    };

} // namespace

QString ListeSelection(lists::Liste& liste)
{
    ChoixListe choix(liste);
    return ListeSelection(choix);
}

// ---------------------------------------------------------------- the record

QString ParamEdition::cle() const
{
    if (!CleCriteres.isEmpty()) return CleCriteres;
    if (FormParent) return FormParent->Caption();
    return Titre;
}

const QList<ParamEdition*>& ParamEditionsEnregistres()
{
    return etatCriteres().enregistres;
}

// Set FormParent and the key before calling: the key selects the saved sets, and without a parent
// the field values of the default set are not put back. Registering twice keeps one entry in the
// list but restores the default again.
void EnregistreParamEdition(ParamEdition& param)
{
    if (!etatCriteres().enregistres.contains(&param)) etatCriteres().enregistres.append(&param);
    const QString type = param.cle();
    if (type.isEmpty() || type.compare(NePasRestaurer, Qt::CaseInsensitive) == 0) return;
    try {
        for (const SauvegardeCriteres& s : SauvegardesCriteres(type)) {
            if (!s.defaut) continue;
            param.NomCriteres = s.nom;
            RestaureSauvegarde(param, s);
            // Only one default is applied; if several sets are marked, the first in name order
            // wins.
            break;
        }
    } catch (const vb::Erreur&) {
        // A company without saved criteria: the window keeps its own defaults.
    }
}

void VideFiltre(ParamEdition& param)
{
    // Done before the unloading, so the record is out of the list whatever the window does.
    etatCriteres().enregistres.removeAll(&param);
    if (param.FrmFiltre) {
        try {
            // An error of the window is swallowed so that the reset below still takes place and no
            // pointer to the window remains in the record.
            param.FrmFiltre->Decharge();
        } catch (const vb::Erreur&) {
        }
    }
    param.FrmFiltre = nullptr;
    param.FormParent = nullptr;
    param.BtFiltre = false;
    param.ClassementInvisible = false;
    param.ClassementNomChamp.clear();
    param.NomCriteres.clear();
}

void AfficheFiltre(ParamEdition& param)
{
    OuvertureFiltre ouverture(param);
    // The opening is modal, so the record is read only after the user has finished with the
    // filter. FrmFiltre is tested again because it may still be null.
    core::ecran().OuvreFenetre(ouverture, core::OuvertureModale);
    if (param.FormParent && param.BtFiltre) {
        const bool filtre = param.FrmFiltre && param.FrmFiltre->IsDataInFiltre();
        param.FormParent->ImageFiltre(filtre ? ImageAvecFiltre : ImageSansFiltre);
    }
}

QString TagsFiltre(const ParamEdition& param)
{
    // Tags restored before the filter window exists are handed back unchanged, so saving the
    // criteria at that point does not lose them.
    if (!param.FrmFiltre) return param.TagsEnAttente;
    QString texte;
    for (int i = 0; i < kTags; ++i)
        texte += QStringLiteral("Tag %1=").arg(i) + param.FrmFiltre->Tag(i) + u'|';
    return texte;
}

QString LitTag(const QString& texte, int i)
{
    const QString cle = QStringLiteral("Tag %1=").arg(i);
    const int pos = texte.indexOf(cle, 0, Qt::CaseInsensitive);
    if (pos < 0) return {};
    const int debut = pos + cle.size();
    const int fin = texte.indexOf(u'|', debut);
    // In "Tag 0=A|Tag 1=B|", tag 1 is found at 8, its value starts at 14 and ends before the "|"
    // at 15, giving "B". The value stops at the first "|"; without one it runs to the end of the
    // text.
    return texte.mid(debut, fin < 0 ? -1 : fin - debut);
}

void RestaureTagsFiltre(const QString& texte, ParamEdition& param)
{
    if (!param.FrmFiltre) {
        // The filter window is made later: it takes them when it opens.
        param.TagsEnAttente = texte;
        return;
    }
    param.TagsEnAttente.clear();
    // A tag missing from the text leaves the window's value alone, while one present but empty
    // clears it.
    for (int i = 0; i < kTags; ++i)
        if (texte.contains(QStringLiteral("Tag %1=").arg(i), Qt::CaseInsensitive)) param.FrmFiltre->Tag(i, LitTag(texte, i));
}

// ---------------------------------------------------------------- saved sets

QList<SauvegardeCriteres> SauvegardesCriteres(const QString& type)
{
    QList<SauvegardeCriteres> liste;
    dao::Recordset rs = baseDossier().OpenRecordset(
        QStringLiteral("SELECT Nom, Defaut, Valeurs, Tags FROM SysEditions WHERE Type = ")
        + jetsql::sqlTexte(type) + QStringLiteral(" ORDER BY Nom"));
    while (!rs.Eof()) {
        SauvegardeCriteres s;
        // Fields are read by position, so this order must match the SELECT list.
        s.nom = core::TexteOuVide(rs.fields()(0).Value());
        s.defaut = vb::CBool(rs.fields()(1).Value());
        s.valeurs = core::TexteOuVide(rs.fields()(2).Value());
        s.tags = core::TexteOuVide(rs.fields()(3).Value());
        liste.append(s);
        rs.MoveNext();
    }
    rs.Close();
    return liste;
}

std::optional<SauvegardeCriteres> LitSauvegarde(const QString& type, const QString& nom)
{
    // The name is compared here, ignoring case, after reading all the sets of the key.
    for (const SauvegardeCriteres& s : SauvegardesCriteres(type))
        if (s.nom.compare(nom, Qt::CaseInsensitive) == 0) return s;
    return std::nullopt;
}

namespace {
    QString ouType(const QString& type)
    {
        // Begins with WHERE, so it has to precede etNom, which continues the clause with AND.
        return QStringLiteral(" WHERE Type = ") + jetsql::sqlTexte(type);
    }
    QString etNom(const QString& nom)
    {
        return QStringLiteral(" AND Nom = ") + jetsql::sqlTexte(nom);
    }
} // namespace

void EcritSauvegarde(const QString& type, const SauvegardeCriteres& s)
{
    const std::optional<SauvegardeCriteres> avant = LitSauvegarde(type, s.nom);
    // Replacing a set leaves its Defaut flag and the stored spelling of its name as they were;
    // s.defaut counts only for a new set.
    if (avant) {
        baseDossier().Execute(QStringLiteral("UPDATE SysEditions SET Valeurs = ")
                + jetsql::sqlTexte(s.valeurs) + QStringLiteral(", Tags = ") + jetsql::sqlTexte(s.tags)
                + ouType(type) + etNom(avant->nom),
            dao::dbFailOnError);
        return;
    }
    baseDossier().Execute(
        QStringLiteral("INSERT INTO SysEditions (Type, Nom, Defaut, Valeurs, Tags) VALUES (")
            + jetsql::sqlTexte(type) + u',' + jetsql::sqlTexte(s.nom) + u','
            + (s.defaut ? QStringLiteral("True") : QStringLiteral("False")) + u','
            + jetsql::sqlTexte(s.valeurs) + u',' + jetsql::sqlTexte(s.tags) + u')',
        dao::dbFailOnError);
}

bool RenommeSauvegarde(const QString& type, const QString& ancien, const QString& nouveau)
{
    // A change of case alone, such as "Mensuel" to "MENSUEL", skips the search, which would find
    // the set itself and refuse the new name.
    if (ancien.compare(nouveau, Qt::CaseInsensitive) != 0 && LitSauvegarde(type, nouveau)) return false;
    baseDossier().Execute(QStringLiteral("UPDATE SysEditions SET Nom = ") + jetsql::sqlTexte(nouveau)
            + ouType(type) + etNom(ancien),
        dao::dbFailOnError);
    return true;
}

void SupprimeSauvegarde(const QString& type, const QString& nom)
{
    baseDossier().Execute(
        QStringLiteral("DELETE FROM SysEditions") + ouType(type) + etNom(nom), dao::dbFailOnError);
}

void MarqueDefaut(const QString& type, const QString& nom)
{
    // One statement gives each set of the key the result of the comparison, so the former default
    // is cleared as the new one is set. A name that matches no set leaves the key without a
    // default.
    baseDossier().Execute(QStringLiteral("UPDATE SysEditions SET Defaut = (Nom = ") + jetsql::sqlTexte(nom)
            + u')' + ouType(type),
        dao::dbFailOnError);
}

int SauveDonneesCritere(ParamEdition& param)
{
    DemandeSauvegarde demande;
    demande.TypeEdition = param.cle();
    demande.NomEdition = param.NomCriteres;
    core::ecran().OuvreFenetre(demande, core::OuvertureModale);
    if (demande.BtValide == 0) return 0;
    SauvegardeCriteres s;
    s.nom = demande.NomEdition;
    if (param.FormParent) s.valeurs = param.FormParent->ValeursFiltre();
    s.tags = TagsFiltre(param);
    // Renaming comes before writing, so that EcritSauvegarde finds the set under its new name and
    // updates it. In the other order a second set would be created and the rename then refused.
    // Without a set in use there is nothing to rename, and the criteria are simply written.
    if (demande.BtValide == 2 && !param.NomCriteres.isEmpty()) {
        if (!RenommeSauvegarde(demande.TypeEdition, param.NomCriteres, s.nom)) {
            core::MsgBoite(QStringLiteral("!#Une sauvegarde des critères porte déjà le nom '") + s.nom
                    + QStringLiteral("'.@Choisissez un autre nom."),
                QStringLiteral("Sauvegarde des Critères"));
            // A refused rename returns 0 like a cancelled dialog, with nothing written and
            // NomCriteres unchanged.
            return 0;
        }
    }
    EcritSauvegarde(demande.TypeEdition, s);
    param.NomCriteres = s.nom;
    return demande.BtValide;
}

bool ParametreMasque(ParamEdition& param)
{
    DemandeRestauration demande;
    demande.TypeEdition = param.cle();
    demande.NomEdition = param.NomCriteres;
    core::ecran().OuvreFenetre(demande, core::OuvertureModale);
    if (!demande.BtValide) return false;
    const std::optional<SauvegardeCriteres> s = LitSauvegarde(demande.TypeEdition, demande.NomEdition);
    // The set is read again after the dialog; if no set has the chosen name, the record and the
    // window stay as they were.
    if (!s) return false;
    param.NomCriteres = s->nom;
    RestaureSauvegarde(param, *s);
    return true;
}

void RestaureSauvegarde(ParamEdition& param, const SauvegardeCriteres& s)
{
    if (param.FormParent) param.FormParent->RestaureValeursFiltre(s.valeurs);
    RestaureTagsFiltre(s.tags, param);
    // Called last, so that the window applies its criteria with both the field values and the
    // filter tags back in place. Tags still waiting for a filter window are then only held in the
    // record.
    if (param.FormParent) param.FormParent->AppliqueCriteres();
}

// ---------------------------------------------------------------- edition queries

void SqlEdition(const QString& texte, QString& from, const dao::Database* db)
{
    AjouteJointures(texte, from, RelationsBase(db ? *db : baseDossier()));
}

} // namespace editions
