#include "deferred/differees.h"

#include "company/clespreferences.h"
#include "company/preferences.h"
#include "company/transaction.h"
#include "core/devises.h"
#include "core/etat.h"
#include "core/gereerreur.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/valeurs.h"
#include "deferred/requete.h"
#include "entry/reference.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"
#include "platform/vb/operations.h"
#include "server/clsjournal.h"

#include <cmath>

namespace deferred {

namespace {

    const QString kChamps = QStringLiteral(
        "Compteur, Reference, [Date], Type, LibManu, Compte, Montant, CompteTva, MontantTva, CompteHT, "
        "MontantHT, Devise, Commentaire, Lien");

    bool egal(double a, double b)
    {
        return std::fabs(a - b) < 0.00005;
    }

    QString ligneTexte(int ligne)
    {
        return QStringLiteral("ligne ") + QString::number(ligne);
    }

    LigneSimple litLigne(const dao::Recordset& rs)
    {
        LigneSimple l;
        l.Compteur = vb::CLng(rs(QStringLiteral("Compteur")).Value());
        l.Reference = core::TexteOuVide(rs(QStringLiteral("Reference")).Value());
        l.Date = core::DateSiecle(rs(QStringLiteral("Date")).Value());
        l.Type = core::TexteOuVide(rs(QStringLiteral("Type")).Value());
        l.LibManu = core::TexteOuVide(rs(QStringLiteral("LibManu")).Value());
        l.Compte = core::TexteOuVide(rs(QStringLiteral("Compte")).Value());
        l.Montant = core::ValNum(rs(QStringLiteral("Montant")).Value());
        l.CompteTva = core::TexteOuVide(rs(QStringLiteral("CompteTva")).Value());
        l.MontantTva = core::ValNum(rs(QStringLiteral("MontantTva")).Value());
        l.CompteHT = core::TexteOuVide(rs(QStringLiteral("CompteHT")).Value());
        l.MontantHT = core::ValNum(rs(QStringLiteral("MontantHT")).Value());
        l.Devise = core::TexteOuVide(rs(QStringLiteral("Devise")).Value());
        l.Commentaire = core::TexteOuVide(rs(QStringLiteral("Commentaire")).Value());
        return l;
    }

    bool coursDisponible(const QString& devise, const vb::Variant& date)
    {
        const QString monnaie = core::dossier().MonnaieDossier;
        if (devise.isEmpty() || devise.compare(monnaie, Qt::CaseInsensitive) == 0) return true;
        try {
            const core::TauxConversionDevise t = core::TauxConversion(devise, monnaie, date);
            return t.taux > 0;
        } catch (const vb::Erreur&) {
            return false;
        }
    }

} // namespace

QString TypeJournal(Face face)
{
    switch (face) {
    case Face::Achats:
        return QStringLiteral("A");
    case Face::Ventes:
        return QStringLiteral("V");
    case Face::Tresorerie:
        return QStringLiteral("T");
    }
    return {};
}

bool LigneSimple::vide() const
{
    return Compte.trimmed().isEmpty() && CompteTva.trimmed().isEmpty() && CompteHT.trimmed().isEmpty() && Montant == 0
        && MontantTva == 0 && MontantHT == 0;
}

std::array<QString, 3> FiltresComptes(Face face, const QString& racines)
{
    const auto condition = [](const QString& racine) -> QString {
        return QStringLiteral("PlanCp.Compte LIKE ") + jetsql::sqlTexte(racine + u'*');
    };
    std::array<QString, 3> f;
    if (racines.trimmed().isEmpty()) {
        if (face == Face::Ventes) {
            f = { condition(QStringLiteral("41")), condition(QStringLiteral("4457")),
                condition(QStringLiteral("7")) + QStringLiteral(" OR ") + condition(QStringLiteral("471")) };
        } else {
            f = { condition(QStringLiteral("40")), condition(QStringLiteral("4456")),
                condition(QStringLiteral("2")) + QStringLiteral(" OR ") + condition(QStringLiteral("3"))
                    + QStringLiteral(" OR ") + condition(QStringLiteral("6")) + QStringLiteral(" OR ")
                    + condition(QStringLiteral("471")) };
        }
        return f;
    }
    for (const QString& brut : racines.split(QLatin1Char(','))) {
        const QString racine = brut.trimmed();
        if (racine.isEmpty()) continue;
        int i = 2;
        if (racine.contains(QLatin1String("40")) || racine.contains(QLatin1String("41")))
            i = 0;
        else if (racine.contains(QLatin1String("4456")) || racine.contains(QLatin1String("4457")))
            i = 1;
        if (!f[i].isEmpty()) f[i] += QStringLiteral(" OR ");
        f[i] += condition(racine);
    }
    return f;
}

ChoixJournal ChoisitJournal(const QString& code, Face face)
{
    ChoixJournal c;
    server::ClsJournal o;
    o.SetMessage(false);
    if (code.trimmed().isEmpty() || !o.Init(code.trimmed(), server::ModeLecture)) {
        c.inconnu = true;
        return c;
    }
    JournalSaisie j;
    j.code = o.vCode();
    j.nom = o.vNom();
    j.type = o.vType();
    j.racines = o.vRacines();
    j.compteSolde = o.vCmpts();
    j.compteAttente = o.vCmptAtt().trimmed();
    if (j.compteAttente.isEmpty())
        j.compteAttente = company::GetPref(company::prefs::CompteAttente).trimmed();
    for (int i = 1; i <= 9; ++i) {
        const QString compte = o.vCmpt(i).trimmed();
        if (compte.isEmpty()) continue;
        if (face == Face::Tresorerie && compte == j.compteSolde.trimmed()) continue;
        j.comptesPredefinis << compte;
    }
    vb::Variant debut = core::DateSiecle(core::dossier().DateDebutExercices);
    j.premiereDate = o.DateSaisissable(debut);
    j.derniereDate = core::dossier().DateFinExercices;
    const bool cloture = core::EstVide(j.premiereDate)
        || (face == Face::Tresorerie && SerieDate(j.premiereDate) == SerieDate(j.derniereDate));
    if (cloture) {
        c.refus = face == Face::Tresorerie ? QStringLiteral("!#Ce journal est clôturé.")
                                           : QStringLiteral("Ce Journal est clôturé pour l'exercice en cours.");
        return c;
    }
    if (j.type != TypeJournal(face)) {
        c.refus = face == Face::Achats       ? QStringLiteral("!#Ce journal n'est pas de type Achat")
            : face == Face::Ventes           ? QStringLiteral("!#Ce journal n'est pas de type Vente")
                                             : QStringLiteral("!#Ce journal n'est pas de type Trésorerie");
        return c;
    }
    j.filtres = FiltresComptes(face, j.racines);
    c.journal = j;
    return c;
}

QList<LigneSimple> ChargeJournal(const QString& journal, Face face)
{
    QList<LigneSimple> lignes;
    Requete r;
    const QString p = r.texte(journal.trimmed());
    const QString ordre = face == Face::Tresorerie ? QStringLiteral(" ORDER BY Compteur")
                                                   : QStringLiteral(" ORDER BY Reference, Compteur");
    dao::Recordset rs
        = r.ouvre(QStringLiteral("SELECT ") + kChamps + QStringLiteral(" FROM EcrSimple WHERE Journal = ") + p + ordre,
            dao::dbOpenSnapshot);
    int tete = 0;
    while (!rs.Eof()) {
        LigneSimple l = litLigne(rs);
        const bool lien = core::ValNum(rs(QStringLiteral("Lien")).Value()) != 0;
        if (face != Face::Tresorerie) {
            // A linked row whose head is missing (deleted elsewhere) becomes a head of its own.
            if (lien && tete > 0 && lignes.at(tete - 1).Reference == l.Reference)
                l.LigneLiee = tete;
            else
                tete = static_cast<int>(lignes.size()) + 1;
        }
        lignes.append(l);
        rs.MoveNext();
    }
    rs.Close();
    return lignes;
}

int TeteDe(const QList<LigneSimple>& lignes, int ligne)
{
    if (ligne < 1 || ligne > lignes.size()) return ligne;
    const int t = lignes.at(ligne - 1).LigneLiee;
    return t > 0 && t <= lignes.size() ? t : ligne;
}

Cumul CumulMontant(const QList<LigneSimple>& lignes, int ligne)
{
    Cumul c;
    const int tete = TeteDe(lignes, ligne);
    if (tete < 1 || tete > lignes.size()) return c;
    const LigneSimple& t = lignes.at(tete - 1);
    c.ttc = t.Montant;
    c.tvaHt = t.MontantTva + t.MontantHT;
    for (qsizetype i = tete; i < lignes.size() && lignes.at(i).LigneLiee == tete; ++i)
        c.tvaHt += lignes.at(i).MontantTva + lignes.at(i).MontantHT;
    c.ttc = core::Arrondi(c.ttc, 4);
    c.tvaHt = core::Arrondi(c.tvaHt, 4);
    return c;
}

QString MotifRefus(const QList<LigneSimple>& lignes, int ligne, const JournalSaisie& j, Face face)
{
    const LigneSimple& l = lignes.at(ligne - 1);
    const vb::Variant date = l.LigneLiee > 0 ? lignes.at(TeteDe(lignes, ligne) - 1).Date : l.Date;
    if (core::EstVide(date)) return QStringLiteral("date absente");
    const double d = SerieDate(date);
    if (d < SerieDate(j.premiereDate) || d > SerieDate(j.derniereDate))
        return QStringLiteral("date hors de la période ") + vb::Format(j.premiereDate, QStringLiteral("dd/mm/yy"))
            + QStringLiteral(" - ") + vb::Format(j.derniereDate, QStringLiteral("dd/mm/yy"));
    if (face == Face::Tresorerie) {
        const bool recette = !l.Compte.trimmed().isEmpty() && l.Montant != 0;
        const bool depense = !l.CompteTva.trimmed().isEmpty() && l.MontantTva != 0;
        if (!recette && !depense) return QStringLiteral("compte ou montant absent");
        if ((!l.Compte.trimmed().isEmpty() && l.Montant == 0) || (l.Compte.trimmed().isEmpty() && l.Montant != 0)
            || (!l.CompteTva.trimmed().isEmpty() && l.MontantTva == 0)
            || (l.CompteTva.trimmed().isEmpty() && l.MontantTva != 0))
            return QStringLiteral("compte ou montant absent");
        return {};
    }
    if (l.LigneLiee == 0 && (l.Compte.trimmed().isEmpty() || l.Montant == 0))
        return QStringLiteral("compte ou montant TTC absent");
    if ((!l.CompteTva.trimmed().isEmpty()) != (l.MontantTva != 0)
        || (!l.CompteHT.trimmed().isEmpty()) != (l.MontantHT != 0))
        return QStringLiteral("compte ou montant absent");
    return {};
}

ResultatEnregistrement EnregistreJournal(const JournalSaisie& j, QList<LigneSimple>& lignes, Face face)
{
    ResultatEnregistrement res;
    if (j.code.trimmed().isEmpty()) return res;
    // The groups' balance first: an unbalanced group can only wait on a suspense account.
    if (face != Face::Tresorerie) {
        for (int i = 1; i <= lignes.size(); ++i) {
            if (lignes.at(i - 1).LigneLiee != 0 || lignes.at(i - 1).vide()) continue;
            const Cumul c = CumulMontant(lignes, i);
            if (egal(c.ttc, c.tvaHt)) continue;
            if (j.compteAttente.isEmpty() || c.ttc < c.tvaHt) {
                core::MsgBoite(QStringLiteral("!#Il existe des écritures non équilibrées, la procédure est stoppée car soit "
                                              "il n'y a pas de compte d'attente,@soit le cumul des recettes est inférieur "
                                              "à celui des dépenses, @veuillez corriger ou supprimer ces lignes."),
                    QStringLiteral("Arrêt procédure"));
                res.arrete = true;
                return res;
            }
        }
    }
    QList<int> aEcrire;
    QStringList motifs;
    bool continuer = false;
    for (int i = 1; i <= lignes.size(); ++i) {
        const LigneSimple& l = lignes.at(i - 1);
        if (l.vide()) continue;
        const QString motif = MotifRefus(lignes, i, j, face);
        if (!motif.isEmpty()) {
            res.refusees << i;
            motifs << ligneTexte(i) + QStringLiteral(" : ") + motif;
            continue;
        }
        const LigneSimple& tete = lignes.at(TeteDe(lignes, i) - 1);
        if (!continuer && !coursDisponible(l.Devise, tete.Date)) {
            if (core::MsgBoite(QStringLiteral("?#Voulez-vous corriger ces écritures, ou continuer sans les intégrer ?"),
                    QStringLiteral("Arrêt de la procédure"), QStringLiteral("+&Corriger;&Continuer"))
                != 2) {
                res.arrete = true;
                res.refusees.clear();
                return res;
            }
            continuer = true;
        }
        aEcrire << i;
    }
    if (!aEcrire.isEmpty()) {
        company::TransactionPoste transaction;
        if (!transaction.debutee()) {
            res.arrete = true;
            return res;
        }
        QList<long> compteurs;
        try {
            dao::Recordset rs = core::OuvreRecordsetTable(core::base().DbDossier, QStringLiteral("EcrSimple"));
            rs.setLockEdits(false);
            rs.setIndex(QStringLiteral("Compteur"));
            for (const int i : std::as_const(aEcrire)) {
                const LigneSimple& l = lignes.at(i - 1);
                const LigneSimple& tete = lignes.at(TeteDe(lignes, i) - 1);
                bool trouve = false;
                if (l.Compteur != 0) {
                    rs.Seek(QStringLiteral("="), static_cast<int>(l.Compteur));
                    trouve = !rs.NoMatch();
                }
                if (trouve)
                    rs.Edit();
                else
                    rs.AddNew();
                const bool lien = face == Face::Tresorerie
                    ? (i > 1 && !l.Reference.trimmed().isEmpty() && l.Reference == lignes.at(i - 2).Reference)
                    : l.LigneLiee != 0;
                rs(QStringLiteral("Journal")) = vb::Variant(j.code);
                rs(QStringLiteral("Reference")) = vb::Variant(tete.Reference);
                rs(QStringLiteral("Date")) = core::DateSiecle(tete.Date);
                rs(QStringLiteral("Type")) = vb::Variant(face == Face::Tresorerie ? QStringLiteral("F") : tete.Type);
                rs(QStringLiteral("LibManu")) = vb::Variant(l.LibManu);
                rs(QStringLiteral("Compte")) = vb::Variant(l.Compte.trimmed());
                rs(QStringLiteral("Montant")) = vb::Variant(l.Montant);
                rs(QStringLiteral("CompteTva")) = vb::Variant(l.CompteTva.trimmed());
                rs(QStringLiteral("MontantTva")) = vb::Variant(l.MontantTva);
                if (face != Face::Tresorerie) {
                    rs(QStringLiteral("CompteHT")) = vb::Variant(l.CompteHT.trimmed());
                    rs(QStringLiteral("MontantHT")) = vb::Variant(l.MontantHT);
                }
                rs(QStringLiteral("Devise")) = vb::Variant(tete.Devise);
                rs(QStringLiteral("Commentaire")) = vb::Variant(l.Commentaire);
                rs(QStringLiteral("Lien")) = vb::Variant(lien);
                rs.Update();
                if (trouve) {
                    compteurs << l.Compteur;
                } else {
                    rs.setBookmark(rs.LastModified());
                    compteurs << vb::CLng(rs(QStringLiteral("Compteur")).Value());
                }
            }
            rs.Close();
        } catch (const vb::Erreur&) {
            core::GereErreur(QStringLiteral("Saisie Différée (Enregistrement)"));
            res.arrete = true;
            return res;
        }
        if (!transaction.valide()) {
            res.arrete = true;
            return res;
        }
        for (qsizetype k = 0; k < aEcrire.size(); ++k)
            lignes[aEcrire.at(k) - 1].Compteur = compteurs.at(k);
        res.ecrites = static_cast<int>(aEcrire.size());
    }
    if (!res.refusees.isEmpty())
        core::MsgBoite(QStringLiteral("!#Ces lignes ne peuvent être enregistrées et restent à l'écran :@")
                + motifs.join(QLatin1Char('@')),
            QStringLiteral("Enregistrement"));
    return res;
}

bool SupprimeLigne(QList<LigneSimple>& lignes, int ligne)
{
    if (ligne < 1 || ligne > lignes.size()) return false;
    // A head takes its group with it.
    int fin = ligne;
    if (lignes.at(ligne - 1).LigneLiee == 0)
        while (fin < lignes.size() && lignes.at(fin).LigneLiee == ligne)
            ++fin;
    QList<long> compteurs;
    for (int i = ligne; i <= fin; ++i)
        if (lignes.at(i - 1).Compteur != 0) compteurs << lignes.at(i - 1).Compteur;
    if (!compteurs.isEmpty()) {
        company::TransactionPoste transaction;
        if (!transaction.debutee()) return false;
        try {
            for (const long c : std::as_const(compteurs)) {
                Requete r;
                r.execute(QStringLiteral("DELETE FROM EcrSimple WHERE Compteur = ") + r.valeur(vb::Variant(static_cast<int>(c))));
            }
        } catch (const vb::Erreur&) {
            core::GereErreur(QStringLiteral("Saisie Différée (Suppression)"));
            return false;
        }
        if (!transaction.valide()) return false;
    }
    const int n = fin - ligne + 1;
    lignes.remove(ligne - 1, n);
    for (LigneSimple& l : lignes)
        if (l.LigneLiee > fin) l.LigneLiee -= n;
    return true;
}

void InsereLigne(QList<LigneSimple>& lignes, int ligne)
{
    if (ligne < 1) ligne = 1;
    if (ligne > lignes.size() + 1) ligne = static_cast<int>(lignes.size()) + 1;
    for (LigneSimple& l : lignes)
        if (l.LigneLiee >= ligne) ++l.LigneLiee;
    lignes.insert(ligne - 1, LigneSimple());
}

double TauxTva(const QString& compte)
{
    if (compte.trimmed().isEmpty()) return 0;
    Requete r;
    const vb::Variant v
        = r.premiereValeur(QStringLiteral("SELECT TxTVA FROM PlanCp WHERE Compte = ") + r.texte(compte.trimmed()));
    return core::Arrondi(core::ValNum(v), 4) / 100.0;
}

double MontantTvaPropose(const LigneSimple& l, bool tete, double taux, int decimales)
{
    if (l.MontantHT != 0) return core::Arrondi(l.MontantHT * taux, decimales);
    if (tete) return core::Arrondi(l.Montant * taux / (1 + taux), decimales);
    return 0;
}

double MontantHtPropose(const QList<LigneSimple>& lignes, int ligne, double taux, int decimales)
{
    const LigneSimple& l = lignes.at(ligne - 1);
    const Cumul c = CumulMontant(lignes, ligne);
    const double sansCellule = c.tvaHt - l.MontantHT;
    if (l.LigneLiee == 0 && taux != 0 && egal(l.MontantTva, core::Arrondi(l.Montant * taux, decimales))
        && !l.CompteTva.trimmed().isEmpty())
        return core::Arrondi(l.Montant / (1 + taux), decimales);
    return core::Arrondi(c.ttc - sansCellule, decimales);
}

QString ReferenceProposee(const QList<LigneSimple>& lignes, int ligne)
{
    if (ligne < 2 || ligne > lignes.size() + 1) return {};
    const LigneSimple& dessus = lignes.at(TeteDe(lignes, ligne - 1) - 1);
    return entry::ReferenceSuivante(dessus.Reference.trimmed());
}

std::optional<QString> LibelleAutomatique(const QString& saisie, int longueurMaxi)
{
    const QString code = saisie.trimmed();
    if (code.isEmpty() || code.size() > longueurMaxi) return std::nullopt;
    Requete r;
    const vb::Variant v = r.premiereValeur(QStringLiteral("SELECT Nom FROM LibAuto WHERE Code = ") + r.texte(code));
    if (v.isNull()) return std::nullopt;
    return core::TexteOuVide(v);
}

QStringList ComptesProposes(const QStringList& predefinis, const QString& colonne, Face face)
{
    if (face == Face::Tresorerie) return predefinis;
    const bool ventes = face == Face::Ventes;
    QString racine;
    if (colonne == QLatin1String("COMPTE")) racine = ventes ? QStringLiteral("411") : QStringLiteral("401");
    else if (colonne == QLatin1String("CMPTTVA")) racine = ventes ? QStringLiteral("4457") : QStringLiteral("4456");
    else if (colonne == QLatin1String("CMPTAV")) racine = ventes ? QStringLiteral("7") : QStringLiteral("6");
    else return {};
    QStringList l;
    for (const QString& c : predefinis)
        if (c.startsWith(racine)) l << c;
    return l;
}

bool CompteExiste(const QString& compte)
{
    if (compte.trimmed().isEmpty()) return false;
    Requete r;
    return !r.premiereValeur(QStringLiteral("SELECT Compte FROM PlanCp WHERE Compte = ") + r.texte(compte.trimmed())).isNull();
}

QString NomCompte(const QString& compte)
{
    if (compte.trimmed().isEmpty()) return {};
    Requete r;
    return core::TexteOuVide(r.premiereValeur(
        QStringLiteral("SELECT Nom FROM PlanCp WHERE Compte = ") + r.texte(compte.trimmed())));
}

} // namespace deferred
