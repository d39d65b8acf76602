#include "core/modbase.h"
#include "core/processus.h"

#include "core/etat.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "core/statut.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/erreur.h"
#include "platform/vb/horloge.h"
#include "platform/vb/numeroserreur.h"
#include "platform/vb/operations.h"

#include <array>
#include <functional>

namespace core {

namespace {

    struct EmplacementDuProcessus
    {
        EtatBase valeur {};
    };
    EtatBase& etatDuProcessus()
    {
        return core::processus().etat<EmplacementDuProcessus>().valeur;
    }

    HorlogeAttente*& crochetHorloge()
    {
        return core::processus().crochet<HorlogeAttente*>();
    }

    HorlogeAttente& horloge()
    {
        return crochetHorloge() ? *crochetHorloge() : vb::HorlogeAttente::courante();
    }

    TransactionsPoste g_transactionsParDefaut;
    TransactionsPoste*& crochetTransactions()
    {
        return core::processus().crochet<TransactionsPoste*>();
    }

    const QString kAttente = QStringLiteral("Transaction en cours, veuillez patienter ... ");
    constexpr int kDelaiParDefaut = 120;

    // Record, page or table locked by another user or workstation; a file another one has opened
    // exclusively (3051) or uses in a way this workstation cannot share (3045).
    constexpr std::array<int, 18> kVerrous = { 3045, 3046, 3051, 3158, 3186, 3187, 3188, 3189, 3197, 3202,
        3211, 3212, 3218, 3260, 3261, 3262, 3263, 3624 };

    dao::Workspace espaceTravail()
    {
        return dao::DBEngine().Workspaces(0);
    }

    void libereVerrousLecture()
    {
        if (transactionsPoste().profondeur() <= 0) dao::DBEngine().Idle(dao::dbFreeLocks);
    }

    // The record brackets of the layer: each add or edit begins one, the validation after it
    // commits the innermost.
    void ouvreTransactionEnregistrement()
    {
        if (!etatDuProcessus().SansTransaction)
            etatDuProcessus().TransactionsEnregistrement.emplace_back(espaceTravail());
    }

    // Commits the innermost record bracket; nothing when the layer has none open (the caller
    // began none). A failed commit raises, and the bracket is rolled back as it goes.
    void valideTransactionEnregistrement()
    {
        std::vector<dao::Transaction>& ouvertes = etatDuProcessus().TransactionsEnregistrement;
        if (ouvertes.empty()) return;
        dao::Transaction transaction = std::move(ouvertes.back());
        ouvertes.pop_back();
        // A level the central error handler already rolled back has nothing left to commit.
        if (transaction.ouverte()) transaction.valide(dao::dbForceOSFlush);
    }

    // One operation of the lock-retry loop.
    struct Operation
    {
        std::function<void()> essai;
        std::function<bool(int)> reessaie = [](int n) { return EstErreurVerrou(n); };
        std::function<bool(int)> aussiFait = [](int) { return false; };
        // Runs when the attempt ended with a number counted as done (may raise to the caller).
        std::function<void(int)> quandFait;
        std::function<void()> avantReessai;
        bool conflits = false;
        QString suffixe;
        bool noteStatut = false;
    };

    struct Issue
    {
        int statut = StatutOk;
        int numero = 0;
    };

    void montreConflit(int numero)
    {
        if (numero == 3022)
            MsgBoite(QStringLiteral("!# Les données ont été mises à jour par une autre tâche."),
                QStringLiteral("Mise à jour"));
        else
            MsgBoite(QStringLiteral("!#Les données à mettre à jour@ ont été effacées par une autre tâche."),
                QStringLiteral("Mise à jour"));
    }

    Issue boucleVerrou(const Operation& op, bool silencieux, int delai)
    {
        double debut = InstantAttente();
        const bool note = op.noteStatut && !programme().ServeurAutomation;
        const QString statutNote = note ? TexteStatut() : QString();
        Issue r;
        for (;;) {
            int numero = 0;
            QString description;
            try {
                op.essai();
            } catch (const vb::Erreur& e) {
                numero = e.numero();
                description = e.description();
            }
            r.numero = numero;
            if (numero == 0 || op.aussiFait(numero)) {
                if (numero != 0 && op.quandFait) op.quandFait(numero);
                r.statut = StatutOk;
                break;
            }
            if (op.conflits && (numero == 3022 || numero == 3167)) {
                if (!silencieux) montreConflit(numero);
                r.statut = StatutErreur;
                break;
            }
            if (op.reessaie(numero)) {
                if (AttenteVerrou(debut, description, delai)) {
                    if (op.avantReessai) op.avantReessai();
                    continue;
                }
                // Given up: nothing was written, and the caller must know it.
                r.statut = StatutAbandon;
                break;
            }
            if (!silencieux) GereErreur(programme().TitreApplication + op.suffixe, numero, description);
            r.statut = StatutErreur;
            break;
        }
        AfficheStatut(note ? statutNote : QString());
        return r;
    }

    QString detenteurVerrou(const QString& description)
    {
        if (description.isEmpty()) return QStringLiteral("par un ou plusieurs autres postes.");
        const QString repere = QStringLiteral("ordinateur '");
        QString nom;
        const int i = description.indexOf(repere);
        if (i >= 0) {
            const int debut = i + repere.size();
            const int fin = description.indexOf(QLatin1Char('\''), debut);
            nom = description.mid(debut, fin < 0 ? -1 : fin - debut).trimmed();
        }
        return nom.isEmpty() ? QStringLiteral("par un autre poste.")
                             : QStringLiteral("par le poste ") + nom + QLatin1Char('.');
    }

    bool memeValeur(const vb::Variant& a, const vb::Variant& b)
    {
        try {
            return a.kind() == b.kind() ? a == b : vb::Vrai(vb::Egal(a, b));
        } catch (const vb::Erreur&) {
            return false; // a number and a text that is not one: they differ
        }
    }

    template <class Objet>
    bool ecritProprieteObjet(const Objet& objet, const QString& nom, int type, const vb::Variant& valeur)
    {
        dao::Property p;
        try {
            p = objet.properties()(nom);
        } catch (const vb::Erreur& e) {
            if (e.numero() != 3270) return false;
            try {
                objet.properties().Append(objet.CreateProperty(nom, type, valeur));
                return true;
            } catch (const vb::Erreur&) {
                return false;
            }
        }
        try {
            if (memeValeur(p.Value(), valeur)) return true;
            p.setValue(valeur);
            return true;
        } catch (const vb::Erreur&) {
            return false;
        }
    }

    template <class Objet> bool supprimePropriete(const Objet& objet, const QString& nom)
    {
        try {
            objet.properties().Delete(nom);
            return true;
        } catch (const vb::Erreur&) {
            return false;
        }
    }

    bool estSelect(const QString& source)
    {
        const QString t = source.trimmed();
        return t.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive)
            || t.startsWith(QLatin1String("TRANSFORM"), Qt::CaseInsensitive)
            || t.startsWith(QLatin1Char('('));
    }

} // namespace

// ================================================================ state

EtatBase& base()
{
    return etatDuProcessus();
}

void reinitialiseBase()
{
    etatDuProcessus() = EtatBase();
    crochetHorloge() = nullptr;
    crochetTransactions() = nullptr;
}

void installeHorlogeAttente(HorlogeAttente* horloge)
{
    crochetHorloge() = horloge;
}
double InstantAttente()
{
    return horloge().secondes();
}
void PauseAttente(int millisecondes)
{
    horloge().pause(millisecondes);
}

void installeTransactionsPoste(TransactionsPoste* transactions)
{
    crochetTransactions() = transactions;
}
TransactionsPoste& transactionsPoste()
{
    return crochetTransactions() ? *crochetTransactions() : g_transactionsParDefaut;
}

bool EstErreurVerrou(int numero)
{
    return std::find(kVerrous.begin(), kVerrous.end(), numero) != kVerrous.end();
}

// ================================================================ opening

dao::Database OuvreBase(const QString& chemin, bool exclusif, bool lectureSeule, int delai)
{
    double debut = InstantAttente();
    // The engine has waited already when it met a lock while reading; an exclusive opening
    // elsewhere is refused at once: pauses growing to a quarter of a second keep that loop idle.
    int pauseMs = 10;
    for (;;) {
        try {
            return dao::DBEngine().OpenDatabase(chemin, exclusif, lectureSeule);
        } catch (const vb::Erreur& e) {
            if (!EstErreurVerrou(e.numero()) || !AttenteVerrou(debut, e.description(), delai)) throw;
        }
        PauseAttente(pauseMs);
        pauseMs = std::min(2 * pauseMs, 250);
    }
}

// ================================================================ closing

void FermeRecordset(dao::Recordset& rs)
{
    if (rs.isNothing()) return;
    try {
        rs.Close();
    } catch (const vb::Erreur&) {
    }
    rs = dao::Recordset();
}

void FermeBase(dao::Database& db)
{
    if (db.isNothing()) return;
    try {
        db.Close();
    } catch (const vb::Erreur&) {
    }
    db = dao::Database();
    // Other workstations wait on what this one held: let the engine release it for a second.
    const double debut = InstantAttente();
    while (InstantAttente() - debut < 1.0) {
        dao::DBEngine().Idle(dao::dbFreeLocks);
        PauseAttente(20);
    }
}

void FermeBasesAux()
{
    FermeRecordset(etatDuProcessus().RsParam);
    FermeRecordset(etatDuProcessus().RsParam2);
    FermeBase(etatDuProcessus().DbParam);
}

void FermeBaseCedex()
{
    FermeRecordset(etatDuProcessus().RsCedex);
    FermeBase(etatDuProcessus().DbCedex);
}

// ================================================================ statements

void ExecuteSQL(const QString& sql)
{
    if (etatDuProcessus().DbDossier.isNothing()) throw vb::Erreur(vb::ErrObjetNonDefini);
    dao::DBEngine().Idle(dao::dbFreeLocks);
    etatDuProcessus().DbDossier.Execute(sql);
    dao::DBEngine().Idle(dao::dbFreeLocks);
}

int ExecuteSQLTransaction(const QString& sql, bool silencieux, int delai)
{
    Operation op;
    bool relireStructure = false;
    op.essai = [&sql, &relireStructure] {
        if (etatDuProcessus().DbDossier.isNothing()) throw vb::Erreur(vb::ErrObjetNonDefini);
        if (relireStructure) {
            // Still locked: a lock error, retried as the statement is.
            etatDuProcessus().DbDossier.tableDefs().Refresh();
            relireStructure = false;
        }
        std::optional<dao::Transaction> transaction;
        if (!etatDuProcessus().SansTransaction) transaction.emplace(espaceTravail());
        try {
            etatDuProcessus().DbDossier.Execute(sql, dao::dbFailOnError | dao::dbInconsistent);
            if (transaction) transaction->valide(dao::dbForceOSFlush);
        } catch (const vb::Erreur&) {
            // A failed attempt must not leave its transaction open under the next one.
            if (transaction) relireStructure = !transaction->annule();
            libereVerrousLecture();
            throw;
        }
        libereVerrousLecture();
    };
    op.conflits = true;
    op.suffixe = QStringLiteral(" (T_DB)");
    op.noteStatut = true;
    return boucleVerrou(op, silencieux, delai).statut;
}

vb::Variant ValeurRequete(const QString& sql)
{
    if (etatDuProcessus().DbDossier.isNothing()) throw vb::Erreur(vb::ErrObjetNonDefini);
    dao::Recordset rs = etatDuProcessus().DbDossier.OpenRecordset(sql, dao::dbOpenSnapshot);
    vb::Variant v(vb::Null);
    if (!rs.Eof()) v = rs(0).Value();
    rs.Close();
    return v;
}

// ================================================================ records

void AjouteEnregistrement(dao::Recordset& rs)
{
    ouvreTransactionEnregistrement();
    rs.AddNew();
}

void EditeEnregistrementSimple(dao::Recordset& rs)
{
    ouvreTransactionEnregistrement();
    rs.Edit();
}

int EditeEnregistrement(dao::Recordset& rs, bool silencieux, int delai)
{
    ouvreTransactionEnregistrement();
    Operation op;
    op.essai = [&rs] {
        rs.setLockEdits(true);
        RafraichitEnregistrement(rs);
        rs.Edit();
    };
    op.avantReessai = [&rs] { rs.setLockEdits(false); };
    op.conflits = true;
    op.suffixe = QStringLiteral(" (T_UA)");
    op.noteStatut = true;
    const Issue r = boucleVerrou(op, silencieux, delai);
    if (r.numero != 0) {
        // A failed edit leaves no transaction open.
        try {
            rs.setLockEdits(false);
        } catch (const vb::Erreur&) {
        }
        if (!etatDuProcessus().SansTransaction) {
            try {
                valideTransactionEnregistrement();
            } catch (const vb::Erreur&) {
                // Nothing was written under it: the rollback its failure brought is enough.
            }
        }
    }
    return r.statut;
}

int MajEnregistrement(dao::Recordset& rs, bool silencieux, int delai)
{
    Operation op;
    op.essai = [&rs] {
        rs.Update();
        rs.setLockEdits(false);
    };
    op.conflits = true;
    op.suffixe = QStringLiteral(" (T_UA)");
    return boucleVerrou(op, silencieux, delai).statut;
}

int ValideEnregistrement(dao::Recordset& rs, int delai)
{
    const int statut = MajEnregistrement(rs, false, delai);
    if (!etatDuProcessus().SansTransaction) {
        try {
            valideTransactionEnregistrement();
        } catch (const vb::Erreur&) {
            // The write went back with its transaction: it is not reported as saved.
            GereErreur(programme().TitreApplication + QStringLiteral(" (T_UA)"));
            return StatutErreur;
        }
    }
    return statut;
}

int SupprimeEnregistrement(dao::Recordset& rs, bool silencieux)
{
    Operation op;
    op.essai = [&rs] {
        libereVerrousLecture();
        rs.Delete();
    };
    op.aussiFait = [](int n) { return n == 3167; };
    op.suffixe = QStringLiteral(" (T_DA)");
    return boucleVerrou(op, silencieux, 0).statut;
}

// ================================================================ tables, fields, indexes

int AjouteTable(dao::Database& db, const dao::TableDef& table, bool silencieux)
{
    Operation op;
    op.essai = [&] {
        db.tableDefs().Append(table);
        db.tableDefs().Refresh();
    };
    op.reessaie = [](int n) { return n != 3624 && EstErreurVerrou(n); };
    op.aussiFait = [](int n) { return n == 3010 || n == 3022; };
    op.quandFait
        = [&](int) { db.Execute(QStringLiteral("DELETE * FROM [") + table.Name() + QLatin1Char(']')); };
    op.suffixe = QStringLiteral(" (T_ATDA)");
    return boucleVerrou(op, silencieux, 0).statut;
}

int SupprimeTable(dao::Database& db, const QString& table, bool silencieux)
{
    Operation op;
    op.essai = [&] {
        db.tableDefs().Delete(table);
        db.tableDefs().Refresh();
    };
    op.reessaie = [](int n) { return n == 3009 || (n != 3624 && EstErreurVerrou(n)); };
    op.aussiFait = [](int n) { return n == 3265 || n == 3011; };
    op.suffixe = QStringLiteral(" (T_DTDA)");
    return boucleVerrou(op, silencieux, 0).statut;
}

dao::Field ChampParDefaut(const dao::TableDef& table, const QString& champ, int type, int taille)
{
    dao::Field f = table.CreateField(champ, type, taille);
    switch (type) {
    case dao::dbText:
        f.setAllowZeroLength(true);
        f.setDefaultValue(QStringLiteral("\"\""));
        break;
    case dao::dbBoolean:
    case dao::dbByte:
    case dao::dbInteger:
    case dao::dbLong:
    case dao::dbDouble:
        f.setDefaultValue(QStringLiteral("0"));
        break;
    case dao::dbDate:
        f.setDefaultValue(jetsql::sqlDate(vb::Now()));
        break;
    default:
        break;
    }
    if (taille > 0) f.setSize(taille);
    return f;
}

void CreeTableChamp(dao::Database& db, const QString& table, const QString& champ, int type, int taille)
{
    dao::TableDef td = db.CreateTableDef(table);
    td.fields().Append(ChampParDefaut(td, champ, type, taille));
    db.tableDefs().Append(td);
    db.tableDefs().Refresh();
}

void AjouteChamp(dao::Database& db, const QString& table, const QString& champ, int type, int taille,
    const QString& nomClair, const QString& format)
{
    try {
        dao::TableDef td = db.tableDefs()(table);
        dao::Field f = ChampParDefaut(td, champ, type, taille);
        f.setRequired(false);
        td.fields().Append(f);
        dao::Field ajoute = td.fields()(champ);
        ajoute.properties().Append(ajoute.CreateProperty(QStringLiteral("NomClair"), dao::dbText, nomClair));
        ajoute.properties().Append(ajoute.CreateProperty(QStringLiteral("QORFormat"), dao::dbText, format));
    } catch (const vb::Erreur&) {
    }
}

void AjouteIndex(dao::Database& db, const QString& table, const QString& index, const QString& champs,
    bool primaire, bool unique)
{
    dao::TableDef td = db.tableDefs()(table);
    dao::Index ix = td.CreateIndex(index);
    ix.setFields(champs);
    ix.setPrimary(primaire);
    ix.setUnique(unique);
    td.indexes().Append(ix);
}

bool ChampExiste(const dao::Database& db, const QString& table, const QString& champ)
{
    try {
        db.tableDefs()(table).fields()(champ);
        return true;
    } catch (const vb::Erreur& e) {
        // Only "not found" says no, as it always has: another failure leaves the field presumed there.
        return e.numero() != 3265;
    }
}

// ================================================================ custom properties

bool EcritProprieteChamp(const dao::Field& champ, const QString& nom, int type, const vb::Variant& valeur)
{
    return ecritProprieteObjet(champ, nom, type, valeur);
}

bool EcritProprieteTable(const dao::TableDef& table, const QString& nom, int type, const vb::Variant& valeur)
{
    return ecritProprieteObjet(table, nom, type, valeur);
}

bool EcritProprieteIndex(const dao::Index& index, const QString& nom, int type, const vb::Variant& valeur)
{
    return ecritProprieteObjet(index, nom, type, valeur);
}

bool SupprimePropriete(const dao::Field& objet, const QString& nom)
{
    return supprimePropriete(objet, nom);
}
bool SupprimePropriete(const dao::TableDef& objet, const QString& nom)
{
    return supprimePropriete(objet, nom);
}
bool SupprimePropriete(const dao::Index& objet, const QString& nom)
{
    return supprimePropriete(objet, nom);
}

vb::Variant LitPropriete(const dao::Properties& proprietes, const QString& nom)
{
    try {
        return proprietes(nom).Value();
    } catch (const vb::Erreur&) {
        return {};
    }
}

// ================================================================ reading

vb::Variant ValeurPourNull(int typeChamp)
{
    if (typeChamp >= dao::dbBoolean && typeChamp <= dao::dbDouble) return vb::Variant(0);
    if (typeChamp == dao::dbDate) return {};
    return vb::Variant(QString());
}

namespace {

    template <class Cle> vb::Variant valeurChamp(const dao::Recordset& rs, const Cle& champ, bool pieges)
    {
        try {
            const dao::Field f = rs(champ);
            const vb::Variant v = f.Value();
            return v.isNull() ? ValeurPourNull(f.Type()) : v;
        } catch (const vb::Erreur&) {
            if (pieges) return {};
            throw;
        }
    }

} // namespace

vb::Variant ValeurChamp(const dao::Recordset& rs, const QString& champ, bool pieges)
{
    return valeurChamp(rs, champ, pieges);
}

vb::Variant ValeurChamp(const dao::Recordset& rs, int champ, bool pieges)
{
    return valeurChamp(rs, champ, pieges);
}
vb::Variant ValeurNonNulle(const dao::Recordset& rs, const QString& champ)
{
    return valeurChamp(rs, champ, false);
}
vb::Variant ValeurNonNulle(const dao::Recordset& rs, int champ)
{
    return valeurChamp(rs, champ, false);
}

bool EstVideDebut(dao::Recordset& rs)
{
    try {
        rs.MoveFirst();
        return rs.Bof();
    } catch (const vb::Erreur&) {
        return true;
    }
}

bool EstVideFin(dao::Recordset& rs)
{
    try {
        rs.MoveLast();
        return rs.Eof();
    } catch (const vb::Erreur&) {
        return true;
    }
}

bool VerifTableVide(dao::Recordset& rs, const std::optional<QString>& titre)
{
    QByteArray signet;
    try {
        signet = rs.Bookmark();
    } catch (const vb::Erreur&) {
    }
    bool vide = false;
    try {
        rs.MoveFirst();
    } catch (const vb::Erreur&) {
        vide = true;
    }
    if (vide) {
        if (titre) MsgBoite(QStringLiteral("i#La table est vide.@Aucun traitement n'est possible"), *titre);
        return true;
    }
    if (!signet.isEmpty()) {
        try {
            rs.setBookmark(signet);
        } catch (const vb::Erreur&) {
        }
    }
    return false;
}

void RafraichitEnregistrement(dao::Recordset& rs)
{
    dao::DBEngine().Idle(dao::dbRefreshCache);
    dao::DBEngine().Idle(dao::dbFreeLocks);
    bool sansLigne = false;
    try {
        sansLigne = rs.Type() == dao::dbOpenTable && rs.NoMatch();
    } catch (const vb::Erreur&) {
    }
    if (!sansLigne) rs.Move(0);
}

dao::Database BaseDuRecordset(const dao::Recordset& rs)
{
    if (rs.isNothing()) return {};
    for (int w = 0; w < dao::DBEngine().workspaceCount(); ++w)
        for (const dao::Database& db : dao::DBEngine().Workspaces(w).Databases())
            for (const dao::Recordset& r : db.Recordsets())
                if (r == rs) return db;
    return {};
}

dao::Recordset OuvreRecordsetTable(
    dao::Database& db, const QString& table, std::optional<int> type, const QString& index)
{
    if (estSelect(table)) return db.OpenRecordset(table, dao::dbOpenDynaset);
    dao::Recordset rs = db.OpenRecordset(table, type.value_or(dao::dbOpenTable));
    if (!index.isEmpty()) rs.setIndex(index);
    return rs;
}

bool ChercheCle(dao::Recordset& rs, const QString& comparaison, const QList<vb::Variant>& cles)
{
    try {
        rs.Seek(comparaison, cles);
    } catch (const vb::Erreur& e) {
        if (e.numero() != 3001) throw;
        MsgBoite(QStringLiteral("Nombre d'arguments incorrect !"));
        return false;
    }
    return !rs.NoMatch();
}

// ================================================================ the lock wait

bool AttenteVerrou(double& debut, const QString& description, int delai)
{
    if (delai <= 0) delai = kDelaiParDefaut;
    AfficheStatut(kAttente);
    if (InstantAttente() - debut < delai) return true;
    if (delai == kDelaiParDefaut) return false;
    const QString texte = QStringLiteral("!#Temps de réponse anormalement élevé : le logiciel attend")
        + QStringLiteral("@la fin des traitements effectués ") + detenteurVerrou(description)
        + QStringLiteral("@@Pour poursuivre normalement le traitement en cours vous")
        + QStringLiteral("@pouvez choisir d'attendre que ces traitements se terminent.")
        + QStringLiteral("@@Si vous choisissez d'interrompre le traitement en cours,")
        + QStringLiteral("@vous perdrez les données non enregistrées.");
    if (MsgBoite(texte, QStringLiteral("Réseau"), QStringLiteral("+&Attendre;-&Interrompre")) == 1) {
        ecran().RafraichitFenetreActive();
        ecran().PointeurSouris(PointeurSablier);
        AfficheStatut(kAttente);
        debut = InstantAttente();
        return true;
    }
    MsgBoite(QStringLiteral("!#Le traitement va être interrompu.")
            + QStringLiteral("@@Si le problème persiste, veuillez faire sortir tous les")
            + QStringLiteral("@utilisateurs et détruisez le fichier ") + QStringLiteral("TacheRes.Dat")
            + QStringLiteral("@du répertoire ") + programme().RepDonnees,
        QStringLiteral("Interrompre"));
    return false;
}

QString MotsReservesSQL()
{
    static const QString mots = QStringLiteral(
        "Add;ALL;AlphaNumeric;Alter;AND;ANY;Application;AS;Asc;Assistant;AutoIncrement;Avg;Between;Binary;"
        "Bit;"
        "BOOLEAN;by;BYTE;Char;Character;Column;CompactDatabase;Constraint;Container;Count;COUNTER;Create;"
        "CreateDatabase;CreateField;CreateGroup;CreateIndex;CreateObject;CreateProperty;CreateRelation;"
        "CreateTableDef;CreateUser;CreateWorkspace;CURRENCY;CurrentUser;DATABASE;DATE;DateTime;Delete;Desc;"
        "Description;Disallow;Distinct;DistinctRow;Document;DOUBLE;Drop;Echo;Else;End;Eqv;Error;EXISTS;Exit;"
        "FALSE;Field;Fields;FillCache;Float;Float4;Float8;FOREIGN;Form;Forms;From;Full;FUNCTION;General;"
        "GetObject;GetOption;GotoPage;GROUP;by;GUID;Having;Idle;IEEEDouble;IEEESingle;If;IGNORE;Imp;IN;Index;"
        "Indexes;Inner;Insert;InsertText;INT;INTEGER;INTEGER1;INTEGER2;INTEGER4;Into;IS;Join;KEY;"
        "LastModified;"
        "Left;Level;Like;Logical;Logical1;LONG;LONGBINARY;LONGTEXT;Macro;Match;Max;Min;Mod;Memo;Module;Money;"
        "Move;NAME;NewPassword;NO;Not;NULL;Number;Numeric;Object;OLEOBJECT;OFF;ON;OpenRecordset;OPTION;OR;"
        "Order;Outer;OwnerAccess;Parameter;Parameters;Partial;PERCENT;Pivot;Primary;Procedure;Property;"
        "Queries;"
        "Query;Quit;Real;Recalc;Recordset;References;Refresh;RefreshLink;RegisterDatabase;Relation;Repaint;"
        "RepairDatabase;Report;Reports;Requery;Right;Screen;Section;SELECT;SET;SetFocus;SetOption;Short;"
        "SINGLE;"
        "SMALLINT;SOME;SQL;Stdev;Stdevp;STRING;Sum;Table;TableDef;TableDefs;TableID;Text;time;TimeStamp;TOP;"
        "Transform;TRUE;Type;Union;Unique;Update;Value;VALUES;Var;VarP;VarBinary;VarChar;Where;WITH;"
        "Workspace;"
        "Xor;Year;YES;YESNO");
    return mots;
}

// ================================================================ batches

void ValideParPaquetMoteur(long& compteur)
{
    ++compteur;
    if (compteur % 200 != 0) return;
    espaceTravail().CommitTrans(dao::dbForceOSFlush);
    espaceTravail().BeginTrans();
}

void ValideParPaquet(long& compteur)
{
    ++compteur;
    if (compteur % 200 != 0) return;
    transactionsPoste().valide();
    transactionsPoste().debute();
}

} // namespace core
