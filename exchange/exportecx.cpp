/*
 * Writes a company's accounts and entries as an ECX file, an XML document built through the
 * exchange engine. A table of elements says which SQL source, key and columns give the attributes
 * of each XML element; Export turns it into queries and walks the rows, writing start tag,
 * attributes, children and end tag. The handle of the open writer is process state, so one
 * document is written at a time: CreeEcrivainXML opens it, the Ecrit functions add to it,
 * LibereEcrivainXML closes it. ExportECX does a whole run, which an Arret exception ends early.
 */
#include "exchange/exportecx.h"

#include "company/clespreferences.h"
#include "company/lienfinancier.h"
#include "company/preferences.h"
#include "core/devises.h"
#include "core/ecran.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/processus.h"
#include "core/servicesecran.h"
#include "exchange/formesecx.h"
#include "exchange/moteurechange.h"
#include "exchange/progression.h"
#include "platform/codepage/codepage.h"
#include "platform/dao/constantes.h"
#include "platform/dao/dao.h"
#include "platform/jetsql/fonctions.h"
#include "platform/vb/convention.h"
#include "platform/vb/erreur.h"
#include "platform/vb/horloge.h"
#include "platform/vb/nombres.h"
#include "platform/vb/numeroserreur.h"
#include "platform/vb/operations.h"
#include "platform/win/chemins.h"
#include "session/societe.h"

#include <QFile>
#include <QHash>
#include <QStringList>
#include <algorithm>
#include <vector>

#ifndef VZ_VERSION_EMETTEUR
// Used only when the build does not define its own version text.
#define VZ_VERSION_EMETTEUR "0.1 R0"
#endif

namespace exchange {

namespace {

    // ------------------------------------------------------------ the elements

    // How an attribute's value is made from its columns.
    enum class Forme {
        Texte, // the stored text
        Date, // "YYYY-MM-DD"
        Nombre, // the Str form
        Entier,
        Constante, // the text given in place of the columns
        Gauche5, // the first 5 characters
        Gauche50, // the first 50 characters
        Categorie, // CATEGORIEAV from TypeTva
        Etat, // ETAT from Etat, FlReport
        Associe, // the bank account of a treasury journal, else its suspense account: Type, CmptSold, CmptAtt
        Adresse, // Adresse and Suite joined by a blank
        Solde, // DebitN - CreditN
        ValEuro, // valeuro when DeviseIn, else 0
        Options, // the account's option flags
        Cours, // the rate of the voucher's currency: Date, Devise
        Divers, // "1" for the company's default analytic post
    };

    // One XML attribute. Its form decides how many columns are read, and Export::valeur must read
    // exactly as many as are listed here.
    struct Attribut
    {
        QString nom;
        Forme forme;
        // For a Constante this is the text itself, not a list of columns. Only the pointer is
        // kept, so the characters must live as long as the table.
        const char* colonnes; // comma-separated; unqualified names belong to the element's alias
    };

    // One XML element and the query behind it. The order of `attributs` is both the order in the
    // file and the order of the selected columns.
    struct Element
    {
        QString nom;
        const char* source; // FROM
        const char* alias; // the alias of the element's table in the source
        // Qualified by hand where a joined table has a column of the same name, as PLANCP does for
        // COMPTEADRESSE.
        const char* cle; // the key column ("" when none)
        bool cleNumerique;
        const char* ordre; // ORDER BY ("" when none)
        std::vector<Attribut> attributs;
    };

    // The option columns in the order of kBitsOptions, the same order in which Export::valeur
    // reads them back to add up the flags.
    QString options()
    {
        QStringList c;
        for (const BitOption& b : kBitsOptions)
            c << QString::fromLatin1(b.champ);
        return c.join(u',');
    }

    const Element& element(const QString& nom);

    // Built once, on first use. DEVISE must keep CODE as its first attribute, and COMPTE its
    // COMPTE: dossier and comptes take the key of their child queries from column 0.
    const std::vector<Element>& elements()
    {
        // Static and declared before the table, because the table keeps a pointer into these
        // bytes.
        static const QByteArray colonnesOptions = options().toLatin1();
        static const std::vector<Element> e {
            { "INFORMATION", "DEFSTE AS INFORMATION", "INFORMATION", "", false, "",
                { { "PERIODEDEBUTN", Forme::Date, "DATDEBN" }, { "PERIODEFINN", Forme::Date, "DATFINN" },
                    { "PERIODEDEBUTN1", Forme::Date, "[DATDEBN+1]" },
                    { "PERIODEFINN1", Forme::Date, "[DATFINN+1]" }, { "DOSSIER", Forme::Texte, "NOM" } } },
            { "DEVISE", "DEVISEE AS DEVISE", "DEVISE", "CODE", false, "DEVISE.CODE",
                { { "CODE", Forme::Texte, "CODE" }, { "NOM", Forme::Texte, "NOM" },
                    { "SYMBOLE", Forme::Texte, "SYMBOLE" }, { "CODEISO", Forme::Constante, "" },
                    { "VALEURO", Forme::ValEuro, "DEVISEIN,VALEURO" } } },
            { "LIGNEDEVISE", "DEVISEL AS LIGNEDEVISE", "LIGNEDEVISE", "CODE", false, "LIGNEDEVISE.[DATE]",
                { { "DATEVALEUR", Forme::Date, "[DATE]" }, { "VALEURO", Forme::Nombre, "VALEURO" } } },
            { "POSTEANA", "POSTEANA", "POSTEANA", "CODE", false, "POSTEANA.CODE",
                { { "CODE", Forme::Texte, "CODE" }, { "LIBELLE", Forme::Texte, "NOM" },
                    { "DIVERS", Forme::Divers, "CODE" } } },
            { "COMPTE", "PLANCP AS COMPTE", "COMPTE", "COMPTE", false, "COMPTE.COMPTE",
                { { "COMPTE", Forme::Texte, "COMPTE" }, { "NOM", Forme::Texte, "NOM" },
                    { "TAUXTVA", Forme::Nombre, "TXTVA" }, { "UNITE", Forme::Texte, "UNITE" },
                    { "CATEGORIEAV", Forme::Categorie, "TYPETVA" },
                    { "SOLDE", Forme::Solde, "DEBITN,CREDITN" },
                    { "OPTIONS", Forme::Options, colonnesOptions.constData() } } },
            { "COMPTEADRESSE",
                "PLANTIERS AS COMPTEADRESSE INNER JOIN PLANCP ON COMPTEADRESSE.COMPTE = PLANCP.COMPTE",
                "COMPTEADRESSE", "COMPTEADRESSE.COMPTE", false, "",
                { { "NOM", Forme::Texte, "PLANCP.NOM" }, { "CIVILITE", Forme::Texte, "CIVILITE" },
                    { "ADR", Forme::Adresse, "ADRESSE,SUITE" }, { "CP", Forme::Texte, "CODEP" },
                    { "VILLE", Forme::Texte, "VILLE" }, { "PAYS", Forme::Gauche5, "PAYS" } } },
            { "COMPTERIB", "PLANTIERS AS COMPTERIB", "COMPTERIB", "COMPTERIB.COMPTE", false, "",
                { { "DOMICILIATION", Forme::Texte, "DOMI" }, { "RIB1", Forme::Texte, "BANQUE" },
                    { "RIB2", Forme::Texte, "GUICHET" }, { "RIB3", Forme::Texte, "COMPTEBQE" },
                    { "RIB4", Forme::Texte, "RIB" } } },
            { "COMPTETVA", "PLANTVA AS COMPTETVA", "COMPTETVA", "COMPTETVA.COMPTE", false, "",
                { { "COMPTEAV", Forme::Texte, "RACINE" } } },
            { "JOURNAL", "JOURNAUX AS JOURNAL", "JOURNAL", "CODE", false, "",
                { { "CODE", Forme::Texte, "CODE" }, { "NOM", Forme::Texte, "NOM" },
                    { "TYPEJOURNAL", Forme::Texte, "TYPE" },
                    { "CMPTASSOCIE", Forme::Associe, "TYPE,CMPTSOLD,CMPTATT" } } },
            { "PIECE", "ECRENT AS PIECE", "PIECE", "PIECE", true, "",
                { { "DATEECR", Forme::Date, "[DATE]" }, { "LIBPIECE", Forme::Texte, "LIBPIECE" },
                    { "ETAT", Forme::Etat, "ETAT,FLREPORT" }, { "DEVISE", Forme::Texte, "DEVISE" },
                    { "TYPEORIGINE", Forme::Texte, "ORIGINETYPEPIECE" },
                    { "DGIORIGINE", Forme::Texte, "ORIGINEIDENTDGI" },
                    { "INFOORIGINE", Forme::Texte, "ORIGINEINFO" },
                    { "COURSDEVISE", Forme::Cours, "[DATE],DEVISE" } } },
            { "LIGNE", "ECRITURES AS LIGNE", "LIGNE", "NUMERO", true, "",
                { { "DATEECR", Forme::Date, "[DATE]" }, { "REFERENCE", Forme::Texte, "REFERENCE" },
                    { "COMPTE", Forme::Texte, "COMPTE" }, { "MONTANT", Forme::Nombre, "DEVMONTANT" },
                    { "SENS", Forme::Entier, "SENS" }, { "LIBMANU", Forme::Texte, "LIBMANU" },
                    { "CARLETTRAGE", Forme::Texte, "CARLETT" }, { "TAUXTVA", Forme::Nombre, "TXTVA" },
                    { "MONTANTREF", Forme::Nombre, "MONTANT" }, { "QUANTITE", Forme::Nombre, "QTE" },
                    { "UNITE", Forme::Texte, "UNITE" } } },
            { "VENTILANA", "ECRANA AS VENTILANA INNER JOIN POSTEANA ON VENTILANA.CODE = POSTEANA.CODE",
                "VENTILANA", "NUMECR", true, "VENTILANA.LIG, VENTILANA.NUMERO",
                { { "POSTE", Forme::Texte, "CODE" }, { "MONTANT", Forme::Nombre, "MONTANT" },
                    { "LIBELLEAXE", Forme::Constante, "STANDARD" } } },
            { "ECHEANCE", "ECHEANCE", "ECHEANCE", "NUMECR", true, "",
                { { "MONTANT", Forme::Nombre, "MONTANTDEV" }, { "MODEPAIEMENT", Forme::Texte, "MODEP" },
                    { "LIBELLE", Forme::Texte, "LIBELLE" }, { "DATEECH", Forme::Date, "DATEE" } } },
            { "REGLEMENT", "REGLEMENT", "REGLEMENT", "NUMECR", true, "",
                { { "LIBELLE", Forme::Gauche50, "LIBELLE" }, { "MODEPAIEMENT", Forme::Texte, "MODEP" },
                    { "DATEENCAISSEMENT", Forme::Date, "DATEE" }, { "REFERENCE", Forme::Texte, "REFDOC" } } },
        };
        return e;
    }

    // The comparison respects case. The null answer lets elementSeul ignore an unknown name, where
    // `element` raises an error.
    const Element* trouveElement(const QString& nom)
    {
        for (const Element& e : elements())
            if (nom == e.nom) return &e;
        return nullptr;
    }

    const Element& element(const QString& nom)
    {
        if (const Element* e = trouveElement(nom)) return *e;
        vb::leveErreur(vb::ErrAppelIncorrect, QStringLiteral("Élément ECX inconnu : %1").arg(nom));
    }

    // The columns of an element, qualified, in attribute order, and how many each attribute takes.
    struct Colonnes
    {
        QStringList noms;
        std::vector<int> parAttribut;
    };

    // In COMPTEADRESSE, "ADRESSE,SUITE" gives COMPTEADRESSE.ADRESSE and COMPTEADRESSE.SUITE, while
    // "PLANCP.NOM" already names its table and is left alone.
    Colonnes colonnes(const Element& e)
    {
        Colonnes c;
        for (const Attribut& a : e.attributs) {
            // A constant takes no column, so nothing is selected for it and valeur does not
            // advance.
            if (a.forme == Forme::Constante) {
                c.parAttribut.push_back(0);
                continue;
            }
            const QStringList l = QString::fromLatin1(a.colonnes).split(u',');
            for (const QString& col : l)
                c.noms << (col.contains(u'.') ? col : QString::fromLatin1(e.alias) + u'.' + col);
            c.parAttribut.push_back(int(l.size()));
        }
        return c;
    }

    // "SELECT <columns> " of an element, each aliased by its position after `depart`.
    QString listeSelect(const Colonnes& c, int depart)
    {
        // Numbered aliases keep the names apart when a column is selected twice, as TYPE is for
        // JOURNAL; `depart` does the same for several elements in one query.
        QStringList l;
        for (int i = 0; i < c.noms.size(); ++i)
            l << QStringLiteral("%1 AS C%2").arg(c.noms[i]).arg(depart + i);
        return l.join(QStringLiteral(", "));
    }

    bool manque(const vb::Variant& v)
    {
        return v.isNull() || v.isEmpty();
    }

    QString gauche(const vb::Variant& v, int n)
    {
        return TexteECX(v).left(n);
    }

    // ------------------------------------------------------------ the run

    struct EtatExport
    {
        // Held outside Export, so the writer can be released while a run is going on; the run then
        // notices through Export::ecrivain.
        int ecrivain = 0; // the module's writer (0: none)
    };

    EtatExport& etat()
    {
        return core::processus().etat<EtatExport>();
    }

    // Why a run ends before its file is complete.
    struct Arret
    {
        QString raison;
    };

    QString texteErreur(const vb::Erreur& e)
    {
        return QStringLiteral("Erreur %1 : %2").arg(e.numero()).arg(e.description());
    }

    // One run, or one part of it, over the open writer. The methods write in document order, so
    // they must be called in the order the parts have in the file. The cached queries, the rates
    // and the default post live as long as the object.
    class Export
    {
    public:
        Export(dao::Database& societe, dao::Database* finance, const OptionsExportECX& options,
            ProgressionEchange* progression)
            : m_db(societe)
            , m_finance(finance)
            , m_options(options)
            , m_progression(progression)
        {
            // Due dates and payments come from the finance database: without it, or without a
            // defined link, both options are switched off. The later uses of m_finance rely on
            // this test, as they do not check the pointer again.
            const bool lien = m_finance && company::etatFinancier().LienFinancierDefini;
            m_echeances = m_options.Echeances && lien;
            m_reglements = m_options.Reglements && lien;
            m_ventilation = m_options.Analytique;
            m_separateur = vb::convention().decimal;
        }

        void information();
        void dossier();
        // False when there was no account, or no line, to write.
        bool comptes();
        // With `piece` 0 the entries are limited by `filtre` alone; another value adds a condition
        // on that voucher.
        bool ecritures(const QString& filtre, long piece = 0);
        // One element's rows for a key value (or the caller's condition): every row as an element
        // of its own, or the attributes of the only row into the start tag the caller wrote.
        void elementSeul(const QString& nom, const QString& cle, bool parLigne, const QString& condition);

    private:
        MoteurEchange& moteur() { return m_moteur; }
        // The handle is read again for each write instead of being kept, since events let run
        // during the loops can release the writer; 0 then stops the run.
        int ecrivain()
        {
            const int h = etat().ecrivain;
            if (h == 0)
                throw Arret { QStringLiteral("Export interrompu : le fichier a été fermé avant la fin.") };
            return h;
        }
        void debut(const QString& nom)
        {
            if (!moteur().XmlWriter_AddStartTag(ecrivain(), nom)) echecEcriture(nom);
        }
        void fin(const QString& nom)
        {
            if (!moteur().XmlWriter_AddEndTag(ecrivain(), nom)) echecEcriture(nom);
        }
        // The start tag of `element` must still be open, so attributes have to be written before
        // any child element.
        void attribut(const QString& element, const QString& nom, const QString& valeur)
        {
            if (!moteur().XmlWriter_AddAttributeToStartTag(ecrivain(), element, nom, valeur))
                echecEcriture(element);
        }
        [[noreturn]] static void echecEcriture(const QString& element)
        {
            throw Arret { QStringLiteral("Impossible d'écrire l'élément %1 du fichier ECX.").arg(element) };
        }
        // Events let run now and then: the progress window's stop and the closing of the calling
        // window take effect while the run goes on.
        void evenements()
        {
            // True on every 64th call: the low six bits of the counter are zero at 64, 128 and so
            // on.
            if ((++m_tours & 63) == 0) core::ecran().DoEvents();
        }
        [[noreturn]] static void interrompu() { throw Arret { QStringLiteral("Export interrompu.") }; }
        // After each item: the progress moved (false stops the run), events let run, and the
        // writer still there (the calling window may have released it).
        void suivant(SuiviListe& suivi)
        {
            if (!suivi.apres()) interrompu();
            evenements();
            // Called for its check only: it throws when the writer has gone.
            ecrivain();
        }

        // The attributes of one element from the row's columns from `depart` on.
        void attributs(const Element& e, const dao::Recordset& rs, int depart);
        // Reads the attribute's columns from `col` on and leaves `col` on the first column of the
        // next attribute.
        QString valeur(const Attribut& a, const dao::Recordset& rs, int& col);
        QString cours(const vb::Variant& date, const vb::Variant& devise);
        // Every row of the query as an element of its own; the number of rows.
        long enfants(const Element& e, dao::QueryDef& q);
        // The query of an element's rows for one key value, kept under its name (or `nom`).
        dao::QueryDef& requete(const Element& e, dao::Database& db, const QString& nom = QString());

        MoteurEchange& m_moteur = exchange::moteur();
        dao::Database& m_db;
        dao::Database* m_finance;
        OptionsExportECX m_options;
        ProgressionEchange* m_progression;
        bool m_echeances = false;
        bool m_reglements = false;
        bool m_ventilation = false;
        QChar m_separateur;
        QString m_posteDefaut;
        // Tells a preference that was not read yet from one that was read and is empty.
        bool m_posteLu = false;
        unsigned m_tours = 0;
        // Kept by element name, or by the name given to requete; the database is not part of the
        // key.
        QHash<QString, dao::QueryDef> m_requetes;
        QHash<QString, QString> m_cours;
    };

    // The rate is what an amount of 1 becomes at the voucher's date. Vouchers with the same
    // currency and date share one conversion through m_cours.
    QString Export::cours(const vb::Variant& date, const vb::Variant& devise)
    {
        const QString code = TexteECX(devise);
        // 17 significant digits keep different doubles apart, so two dates that differ only by
        // their time do not share a rate. A missing date counts as 0.
        const QString cle = code + u'|' + QString::number(manque(date) ? 0.0 : vb::CDbl(date), 'g', 17);
        auto it = m_cours.constFind(cle);
        if (it != m_cours.constEnd()) return *it;
        const vb::Currency c = core::ConvertitMontant(1, date, QStringLiteral("E"), code, 6);
        const QString t = CoursECX(c.toDouble(), m_separateur);
        // Beyond 4096 entries new rates are still computed but no longer stored, which bounds the
        // memory a long run takes.
        if (m_cours.size() < 4096) m_cours.insert(cle, t);
        return t;
    }

    // Each form reads all of its columns, even those it ends up not using: one read too few would
    // shift every later attribute of the row.
    QString Export::valeur(const Attribut& a, const dao::Recordset& rs, int& col)
    {
        // Reads one column and moves on. Forms with several columns call it in separate
        // statements, since C++ does not fix the order in which the arguments of a call are
        // evaluated.
        auto v = [&]() { return rs(col++).Value(); };
        switch (a.forme) {
        case Forme::Texte:
            return TexteECX(v());
        case Forme::Date:
            return DateECX(v());
        case Forme::Nombre:
            return NombreECX(v());
        case Forme::Entier:
            return EntierECX(v());
        case Forme::Constante:
            return QString::fromLatin1(a.colonnes);
        case Forme::Gauche5:
            return gauche(v(), 5);
        case Forme::Gauche50:
            return gauche(v(), 50);
        case Forme::Categorie:
            return CategorieAV(TexteECX(v()));
        case Forme::Etat: {
            const vb::Variant etat = v();
            const vb::Variant report = v();
            const bool reporte = !manque(report) && vb::CDbl(report) != 0;
            // A missing state is passed on as 2, and a missing report flag counts as not set.
            return QString::number(EtatECX(manque(etat) ? 2 : int(vb::CLng(etat)), reporte));
        }
        case Forme::Associe: {
            const QString type = TexteECX(v());
            const vb::Variant solde = v();
            const vb::Variant attente = v();
            return TexteECX(type == QLatin1String("T") ? solde : attente);
        }
        case Forme::Adresse: {
            // A missing continuation leaves the address alone.
            const QString adresse = TexteECX(v());
            const QString suite = TexteECX(v());
            return suite.isEmpty() ? adresse : adresse.isEmpty() ? suite : adresse + u' ' + suite;
        }
        case Forme::Solde: {
            const vb::Variant debit = v();
            const vb::Variant credit = v();
            // When one side is missing the balance is left empty, rather than made from the other
            // side alone.
            if (manque(debit) || manque(credit)) return {};
            // Subtracted as whole ten-thousandths, so no binary rounding creeps in: 1500.10 less
            // 200.05 is 15001000 - 2000500 = 13000500, written as 1300.05.
            const std::int64_t s = vb::Currency::fromDouble(vb::CDbl(debit)).raw()
                - vb::Currency::fromDouble(vb::CDbl(credit)).raw();
            return jetsql::texteStr(double(s) / 10000.0);
        }
        case Forme::ValEuro: {
            const vb::Variant dedans = v();
            const vb::Variant euro = v();
            // A missing flag counts as not set, and VALEURO is then ignored whatever it holds.
            if (manque(dedans) || vb::CDbl(dedans) == 0) return jetsql::texteStr(0);
            return NombreECX(euro);
        }
        case Forme::Options: {
            const int depart = col;
            // Moves past the option columns in one go; the reads below count from `depart`
            // instead. The number matches the SELECT because both come from kBitsOptions.
            col += int(kBitsOptions.size());
            int i = 0;
            int options = 0;
            for (const BitOption& b : kBitsOptions) {
                const vb::Variant f = rs(depart + i++).Value();
                // Set flags add their values: two flags worth 1 and 4 would give the text "5".
                if (!manque(f) && vb::CDbl(f) != 0) options += b.valeur;
            }
            return QString::number(options);
        }
        case Forme::Cours: {
            const vb::Variant date = v();
            const vb::Variant devise = v();
            return cours(date, devise);
        }
        case Forme::Divers: {
            // The preference is read once per Export, at the first analytic post, and then
            // compared exactly, case included.
            if (!m_posteLu) {
                m_posteDefaut = company::GetPref(company::prefs::PosteAnalytiqueDefaut);
                m_posteLu = true;
            }
            return TexteECX(v()) == m_posteDefaut ? QStringLiteral("1") : QStringLiteral("0");
        }
        }
        return {};
    }

    // The caller must have opened the tag of `e`. `col` runs on through the attributes, so the row
    // must come from a SELECT made by listeSelect for the same element and the same `depart`.
    void Export::attributs(const Element& e, const dao::Recordset& rs, int depart)
    {
        int col = depart;
        for (const Attribut& a : e.attributs)
            attribut(e.nom, a.nom, valeur(a, rs, col));
    }

    // The element must have a key, as the condition is built on it; INFORMATION, which has none,
    // cannot be used here. The caller sets [CleECX] before each opening of the query.
    dao::QueryDef& Export::requete(const Element& e, dao::Database& db, const QString& nom)
    {
        const QString cle = nom.isEmpty() ? e.nom : nom;
        auto it = m_requetes.find(cle);
        // A query already made comes back with its SQL unchanged, so during the object's life one
        // name must go with a single element and a single database.
        if (it != m_requetes.end()) return *it;
        const Colonnes c = colonnes(e);
        QString sql = QStringLiteral("PARAMETERS [CleECX] %1; SELECT %2 FROM %3 WHERE %4 = [CleECX]")
                          .arg(e.cleNumerique ? QStringLiteral("Long") : QStringLiteral("Text(255)"),
                              listeSelect(c, 0), QString::fromLatin1(e.source), QString::fromLatin1(e.cle));
        if (qstrlen(e.ordre) > 0) sql += QStringLiteral(" ORDER BY ") + QString::fromLatin1(e.ordre);
        return *m_requetes.insert(cle, db.CreateQueryDef(QString(), sql));
    }

    // The query's parameters must be set beforehand. The count tells ecritures whether a line had
    // any due date or payment.
    long Export::enfants(const Element& e, dao::QueryDef& q)
    {
        const QString& nom = e.nom;
        dao::Recordset rs = q.OpenRecordset(dao::dbOpenForwardOnly);
        long n = 0;
        while (!rs.Eof()) {
            debut(nom);
            attributs(e, rs, 0);
            fin(nom);
            ++n;
            rs.MoveNext();
        }
        rs.Close();
        return n;
    }

    // The bank details of the accounts: with several per account, the principal one first.
    Element elementRib()
    {
        // A copy, because the shared table of elements must stay as it is.
        Element rib = element(QStringLiteral("COMPTERIB"));
        if (company::GetPref(QStringLiteral("P20")) == QLatin1String("O")) {
            // The alias stays COMPTERIB, so the qualified columns and the key work unchanged on
            // the other table.
            rib.source = "PLANRIB AS COMPTERIB";
            rib.ordre = "COMPTERIB.PRINCIPAL";
        }
        return rib;
    }

    // Does nothing for an unknown name or without an open writer. A condition takes the place of
    // the key; an element that has neither is queried without a WHERE clause.
    void Export::elementSeul(const QString& nom, const QString& cle, bool parLigne, const QString& condition)
    {
        const Element* trouve = trouveElement(nom);
        if (!trouve || etat().ecrivain == 0) return;
        const Element e = nom == QLatin1String("COMPTERIB") ? elementRib() : *trouve;
        const bool information = nom == QLatin1String("INFORMATION");
        const Colonnes c = colonnes(e);
        QString sql
            = QStringLiteral("SELECT %1 FROM %2").arg(listeSelect(c, 0), QString::fromLatin1(e.source));
        vb::Variant valeurCle;
        if (!condition.isEmpty()) {
            // A condition the program wrote, never made of outside values.
            sql += QStringLiteral(" WHERE ") + condition;
        } else if (qstrlen(e.cle) > 0) {
            if (e.cleNumerique) {
                bool nombre = false;
                const double n = cle.trimmed().toDouble(&nombre);
                if (!nombre)
                    vb::leveErreur(
                        vb::ErrTypeIncompatible, QStringLiteral("Clé numérique attendue : %1").arg(cle));
                valeurCle = vb::Variant(n);
            } else {
                valeurCle = vb::Variant(cle);
            }
            // The PARAMETERS clause has to come first in the statement, so it is put in front of
            // the SELECT already built.
            sql = QStringLiteral("PARAMETERS [CleECX] %1; ")
                      .arg(e.cleNumerique ? QStringLiteral("Double") : QStringLiteral("Text(255)"))
                + sql + QStringLiteral(" WHERE %1 = [CleECX]").arg(QString::fromLatin1(e.cle));
        }
        if (qstrlen(e.ordre) > 0) sql += QStringLiteral(" ORDER BY ") + QString::fromLatin1(e.ordre);
        dao::QueryDef q = m_db.CreateQueryDef(QString(), sql);
        // The value is still empty when a condition was given or the element has no key; the SQL
        // then declares no parameter to set.
        if (!valeurCle.isEmpty()) q.setParameter(QStringLiteral("CleECX"), valeurCle);
        // A snapshot, because the single-row test below steps forward and then back to the first
        // row.
        dao::Recordset rs = q.OpenRecordset(dao::dbOpenSnapshot);
        q.Close();
        // Without an element per row, only a single row is written.
        bool ecrire = !rs.Eof();
        if (ecrire && !parLigne) {
            // Reaching the end after one step proves that there is exactly one row. With two rows
            // nothing is written, as the attributes of both would land in the same start tag.
            rs.MoveNext();
            ecrire = rs.Eof();
            rs.MoveFirst();
        }
        if (ecrire && m_progression) {
            // The counter lives in the progress text: it is read back, raised by one and stored
            // again. It counts calls that find something to write, not rows.
            if (nom == QLatin1String("ECHEANCE"))
                m_progression->vTxtEch(QString::number(vb::CLng(vb::Val(m_progression->vTxtEch())) + 1));
            else if (nom == QLatin1String("REGLEMENT"))
                m_progression->vTxtReg(QString::number(vb::CLng(vb::Val(m_progression->vTxtReg())) + 1));
        }
        while (ecrire && !rs.Eof()) {
            if (parLigne) debut(nom);
            attributs(e, rs, 0);
            if (information) {
                // The header's own values, as values.
                attribut(nom, QStringLiteral("EMETTEUR"), ProduitEmetteurECX());
                attribut(nom, QStringLiteral("VERSIONEMETTEUR"), VersionEmetteurECX());
                attribut(nom, QStringLiteral("VERSIONECX"), QStringLiteral("V3.00"));
                attribut(nom, QStringLiteral("DATECREATION"), DateECX(vb::Variant(vb::Date())));
                attribut(nom, QStringLiteral("UTILISATEURCREATION"), session::session().UtilisateurCourant);
                attribut(nom, QStringLiteral("CODEDOSSIER"), core::dossier().CodeDossier);
            }
            if (parLigne) fin(nom);
            rs.MoveNext();
        }
        rs.Close();
    }

    void Export::information()
    {
        // The header's values only from the one row of the company record.
        debut(QStringLiteral("INFORMATION"));
        // `parLigne` is false, so the attributes go into the tag opened just above. If the company
        // table has no row or several, the element gets no attribute, not even the fixed ones.
        elementSeul(QStringLiteral("INFORMATION"), QString(), false, QString());
        fin(QStringLiteral("INFORMATION"));
    }

    void Export::dossier()
    {
        core::SablierEcran sablier;
        debut(QStringLiteral("DOSSIER"));
        const Element& devise = element(QStringLiteral("DEVISE"));
        const Element& taux = element(QStringLiteral("LIGNEDEVISE"));
        // Prepared once, then run again for each currency with its code as the parameter.
        dao::QueryDef& qTaux = requete(taux, m_db);
        bool devises = false;
        {
            const Colonnes c = colonnes(devise);
            dao::Recordset rs
                = m_db.OpenRecordset(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                         .arg(listeSelect(c, 0), QString::fromLatin1(devise.source),
                                             QString::fromLatin1(devise.ordre)),
                    dao::dbOpenSnapshot);
            while (!rs.Eof()) {
                devises = true;
                debut(QStringLiteral("DEVISE"));
                attributs(devise, rs, 0);
                qTaux.setParameter(QStringLiteral("CleECX"), rs(0).Value());
                // The rates are children of the currency, so they are written after its attributes
                // and before its end tag.
                enfants(taux, qTaux);
                fin(QStringLiteral("DEVISE"));
                evenements();
                rs.MoveNext();
            }
            rs.Close();
        }
        // The axis and its posts are written only when at least one currency was.
        if (devises) {
            debut(QStringLiteral("AXEANALYTIQUE"));
            // The same text that each VENTILANA carries as its LIBELLEAXE.
            attribut(QStringLiteral("AXEANALYTIQUE"), QStringLiteral("LIBELLE"), QStringLiteral("STANDARD"));
            const Element& poste = element(QStringLiteral("POSTEANA"));
            const Colonnes c = colonnes(poste);
            dao::Recordset rs
                = m_db.OpenRecordset(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                         .arg(listeSelect(c, 0), QString::fromLatin1(poste.source),
                                             QString::fromLatin1(poste.ordre)),
                    dao::dbOpenForwardOnly);
            while (!rs.Eof()) {
                debut(QStringLiteral("POSTEANA"));
                attributs(poste, rs, 0);
                fin(QStringLiteral("POSTEANA"));
                evenements();
                rs.MoveNext();
            }
            rs.Close();
            fin(QStringLiteral("AXEANALYTIQUE"));
        }
        fin(QStringLiteral("DOSSIER"));
    }

    bool Export::comptes()
    {
        core::SablierEcran sablier;
        const Element& compte = element(QStringLiteral("COMPTE"));
        const Element& adresse = element(QStringLiteral("COMPTEADRESSE"));
        const Element& tva = element(QStringLiteral("COMPTETVA"));
        const Element rib = elementRib();
        SuiviListe suivi(m_progression, SuiviListe::Genre::Comptes);
        suivi.estime();
        const long total = vb::CLng(core::ValeurChamp(
            m_db.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM PLANCP AS COMPTE"), dao::dbOpenSnapshot),
            0));
        // Without any account the function leaves before PC is opened, so no empty PC element is
        // written; the progress is still told of a list of 0 items.
        if (total <= 0) {
            suivi.commence(0);
            return false;
        }
        if (!suivi.commence(total)) interrompu();
        debut(QStringLiteral("PC"));
        dao::QueryDef& qAdresse = requete(adresse, m_db);
        dao::QueryDef& qTva = requete(tva, m_db);
        // Kept under its source and not under the element's name, because elementRib can change
        // the table behind COMPTERIB.
        dao::QueryDef& qRib = requete(rib, m_db, QString::fromLatin1(rib.source));
        const Colonnes c = colonnes(compte);
        dao::Recordset rs = m_db.OpenRecordset(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                                   .arg(listeSelect(c, 0), QString::fromLatin1(compte.source),
                                                       QString::fromLatin1(compte.ordre)),
            dao::dbOpenForwardOnly);
        while (!rs.Eof()) {
            suivi.avant();
            const vb::Variant numero = rs(0).Value();
            debut(QStringLiteral("COMPTE"));
            attributs(compte, rs, 0);
            if (m_options.Adresses) {
                qAdresse.setParameter(QStringLiteral("CleECX"), numero);
                enfants(adresse, qAdresse);
            }
            if (m_options.RIB) {
                qRib.setParameter(QStringLiteral("CleECX"), numero);
                enfants(rib, qRib);
            }
            // Not tied to an option, unlike the two children above: an account that has COMPTETVA
            // rows gets them in any case.
            qTva.setParameter(QStringLiteral("CleECX"), numero);
            enfants(tva, qTva);
            fin(QStringLiteral("COMPTE"));
            suivant(suivi);
            rs.MoveNext();
        }
        rs.Close();
        fin(QStringLiteral("PC"));
        suivi.termine();
        return true;
    }

    // The lines of the entries: the condition that every exported line meets.
    const QString kConditionsLignes
        = QStringLiteral(" WHERE LIGNE.PIECE = PIECE.PIECE  AND PIECE.JOURNAL <> ''  AND PIECE.PIECE <> 0  "
                         "AND LIGNE.PIECE <> 0 "
                         " AND LIGNE.COMPTE <> ''  AND JOURNAL.CODE = PIECE.JOURNAL ");
    // Sorting by journal and then voucher keeps the lines of a group together, which the tag
    // changes in ecritures rely on. LIGNE.NUMERO settles equal line positions, so that the main
    // and the analytic queries run through the lines in the same sequence.
    const QString kOrdreLignes
        = QStringLiteral(" ORDER BY PIECE.JOURNAL, PIECE.PIECE, LIGNE.LIGNE, LIGNE.NUMERO");

    // One pass over a joined result of journals, vouchers and lines: a JOURNAL or PIECE tag is
    // opened when its key changes and closed when the next one begins. When no line meets the
    // condition the answer is false and no tag has been opened.
    bool Export::ecritures(const QString& filtre, long piece)
    {
        core::SablierEcran sablier;
        const Element& journal = element(QStringLiteral("JOURNAL"));
        const Element& entete = element(QStringLiteral("PIECE"));
        const Element& ligne = element(QStringLiteral("LIGNE"));
        const Element& ventilation = element(QStringLiteral("VENTILANA"));
        // A single voucher is written without moving the progress.
        SuiviListe suivi(piece ? nullptr : m_progression, SuiviListe::Genre::Ecritures);
        suivi.estime();

        // The voucher's own condition is a parameter.
        const QString parametre = piece ? QStringLiteral("PARAMETERS [PieceECX] Long; ") : QString();
        // `filtre` is added after a WHERE clause that is already complete, so it must begin with
        // its own AND. The count, the lines and the analytic rows share this text and therefore
        // cover the same entries.
        const QString condition = kConditionsLignes + filtre
            + (piece ? QStringLiteral(" AND PIECE.PIECE = [PieceECX] ") : QString());
        const QString tables
            = QStringLiteral(" FROM ECRENT AS PIECE, ECRITURES AS LIGNE, JOURNAUX AS JOURNAL ");
        // The voucher parameter is both declared and set only when a single voucher is asked for;
        // setting it otherwise would name a parameter the SQL does not have.
        auto ouvre = [&](const QString& sql, int type) {
            dao::QueryDef q = m_db.CreateQueryDef(QString(), parametre + sql);
            if (piece) q.setParameter(QStringLiteral("PieceECX"), vb::Variant(int(piece)));
            dao::Recordset rs = q.OpenRecordset(type);
            q.Close();
            return rs;
        };
        long total = 0;
        {
            dao::Recordset n
                = ouvre(QStringLiteral("SELECT COUNT(*) AS N") + tables + condition, dao::dbOpenSnapshot);
            total = vb::CLng(core::ValeurChamp(n, 0));
            n.Close();
        }
        if (total <= 0) {
            suivi.commence(0);
            return false;
        }
        if (!suivi.commence(total)) interrompu();
        evenements();

        // The keys first, then the journal's, the voucher's and the line's columns.
        const Colonnes cj = colonnes(journal);
        const Colonnes cp = colonnes(entete);
        const Colonnes cl = colonnes(ligne);
        // Must equal the number of K columns at the head of the SELECT below, or every attribute
        // would be read from the wrong column.
        constexpr int kCles = 6;
        const int dj = kCles;
        const int dp = dj + int(cj.noms.size());
        const int dl = dp + int(cp.noms.size());
        const QString select = QStringLiteral(
            "SELECT PIECE.JOURNAL AS K0, PIECE.PIECE AS K1, LIGNE.NUMERO AS K2, JOURNAL.TYPE AS K3, "
            "LIGNE.COMPTE AS K4, LIGNE.REFERENCE AS K5, %1, %2, %3")
                                   .arg(listeSelect(cj, dj), listeSelect(cp, dp), listeSelect(cl, dl));
        dao::Recordset rs = ouvre(select + tables + condition + kOrdreLignes, dao::dbOpenForwardOnly);

        // The analytic lines of the same lines in the same order, walked alongside.
        dao::Recordset ana;
        // A single voucher carries its analytic lines whatever the options say.
        if (m_ventilation || piece) {
            const Colonnes cv = colonnes(ventilation);
            ana = ouvre(QStringLiteral("SELECT LIGNE.NUMERO AS K0, %1 FROM ECRENT AS PIECE, ECRITURES AS "
                                       "LIGNE, JOURNAUX AS JOURNAL, "
                                       "ECRANA AS VENTILANA, POSTEANA ")
                            .arg(listeSelect(cv, 1))
                    + condition
                    + QStringLiteral(
                        " AND VENTILANA.NUMECR = LIGNE.NUMERO AND VENTILANA.CODE = POSTEANA.CODE ")
                    + kOrdreLignes + QStringLiteral(", VENTILANA.LIG, VENTILANA.NUMERO"),
                dao::dbOpenForwardOnly);
        }
        dao::QueryDef qEcheance, qReglement;
        // Written out here because requete handles a single key only. A due date whose NUMECR is 0
        // is found by the line's reference, and one with a number by the number of the line
        // itself.
        if (m_echeances) {
            const Element& e = element(QStringLiteral("ECHEANCE"));
            qEcheance = m_finance->CreateQueryDef(QString(),
                QStringLiteral("PARAMETERS [CompteECX] Text(255), [ReferenceECX] Text(255), [NumeroECX] "
                               "Long, [TiersECX] Text(255); "
                               "SELECT %1 FROM ECHEANCE WHERE ECHEANCE.COMPTE = [CompteECX] "
                               "AND ((ECHEANCE.NUMECR = 0 AND ECHEANCE.NUMGEST = [ReferenceECX]) "
                               "OR (ECHEANCE.NUMECR <> 0 AND ECHEANCE.NUMECR = [NumeroECX])) AND "
                               "ECHEANCE.TYPETIERS = [TiersECX]")
                    .arg(listeSelect(colonnes(e), 0)));
        }
        if (m_reglements) qReglement = requete(element(QStringLiteral("REGLEMENT")), *m_finance);

        QString journalPrecedent;
        vb::Variant piecePrecedente;
        bool premier = true;
        while (!rs.Eof()) {
            if (!suivi.avant()) interrompu();
            const vb::Variant codeJournal = rs(0).Value();
            const vb::Variant numeroPiece = rs(1).Value();
            const vb::Variant numero = rs(2).Value();
            const QString code = TexteECX(codeJournal);
            const bool autreJournal = premier || code != journalPrecedent;
            // The journal test comes first: on the first line piecePrecedente is still empty and
            // must not be converted, and a new journal starts a new PIECE even when the voucher
            // number is the same.
            const bool autrePiece = autreJournal || vb::CDbl(numeroPiece) != vb::CDbl(piecePrecedente);
            // The inner tag is closed first. Lines AC/1, AC/1, AC/2 and VE/2 give a JOURNAL with
            // two PIECE elements, the first holding two lines, then a second JOURNAL with a PIECE
            // of its own.
            if (!premier && autrePiece) fin(QStringLiteral("PIECE"));
            if (!premier && autreJournal) fin(QStringLiteral("JOURNAL"));
            if (autreJournal) {
                debut(QStringLiteral("JOURNAL"));
                attributs(journal, rs, dj);
            }
            if (autrePiece) {
                debut(QStringLiteral("PIECE"));
                attributs(entete, rs, dp);
            }
            debut(QStringLiteral("LIGNE"));
            attributs(ligne, rs, dl);
            const double n = vb::CDbl(numero);
            if (m_echeances) {
                // Due dates only for a customer line of a sales journal or a supplier line of a
                // purchases journal.
                const QString type = TexteECX(rs(3).Value());
                if (type == QLatin1String("A") || type == QLatin1String("V")) {
                    qEcheance.setParameter(QStringLiteral("CompteECX"), rs(4).Value());
                    qEcheance.setParameter(
                        QStringLiteral("ReferenceECX"), vb::Variant(TexteECX(rs(5).Value())));
                    qEcheance.setParameter(QStringLiteral("NumeroECX"), numero);
                    qEcheance.setParameter(QStringLiteral("TiersECX"),
                        vb::Variant(type == QLatin1String("A") ? QStringLiteral("F") : QStringLiteral("C")));
                    // Raised by one for a line that has due dates, however many it has.
                    if (enfants(element(QStringLiteral("ECHEANCE")), qEcheance) > 0 && m_progression)
                        m_progression->vTxtEch(
                            QString::number(vb::CLng(vb::Val(m_progression->vTxtEch())) + 1));
                }
            }
            if (!ana.isNothing()) {
                while (!ana.Eof() && vb::CDbl(ana(0).Value()) == n) {
                    debut(QStringLiteral("VENTILANA"));
                    attributs(ventilation, ana, 1);
                    fin(QStringLiteral("VENTILANA"));
                    ana.MoveNext();
                }
            }
            if (m_reglements) {
                qReglement.setParameter(QStringLiteral("CleECX"), numero);
                if (enfants(element(QStringLiteral("REGLEMENT")), qReglement) > 0 && m_progression)
                    m_progression->vTxtReg(QString::number(vb::CLng(vb::Val(m_progression->vTxtReg())) + 1));
            }
            fin(QStringLiteral("LIGNE"));
            journalPrecedent = code;
            piecePrecedente = numeroPiece;
            premier = false;
            suivant(suivi);
            rs.MoveNext();
        }
        rs.Close();
        if (!ana.isNothing()) ana.Close();
        if (!qEcheance.isNothing()) qEcheance.Close();
        suivi.termine();
        // The loop closes a group only when the next one begins, so the last voucher and its
        // journal are closed here.
        FermeJournalPiece();
        return true;
    }

    // The run's end when it cannot complete its file: the document given up, no file left.
    bool abandonne(const QString& fichier, const QString& raison, QString* sortie)
    {
        // The removal comes last, so that nothing the writer still does while being released can
        // bring the file back. The answer is false in all cases, which lets callers return it
        // directly.
        LibereEcrivainXML();
        QFile::remove(win::cheminLinux(fichier));
        if (sortie) *sortie = raison;
        return false;
    }

} // namespace

QString ProduitEmetteurECX()
{
    return QStringLiteral("Vurezo");
}

QString VersionEmetteurECX()
{
    return QStringLiteral(VZ_VERSION_EMETTEUR);
}

int EcrivainExportECX()
{
    // 0 when no document is open.
    return etat().ecrivain;
}

void CreeEcrivainXML(const QString& fichier)
{
    // A document already open stays the current one, and the new file name is ignored.
    if (etat().ecrivain != 0) return;
    const int h = moteur().Create_XmlWriter(win::cheminLinux(fichier));
    if (h == 0)
        core::MsgBoite(
            QStringLiteral("!#Erreur à l'ouverture du fichier...Impossible de créer le fichier %1.")
                .arg(fichier));
    // Stays 0 after a failure. The function returns nothing, so callers have to test the handle to
    // know whether the file was created.
    etat().ecrivain = h;
}

void LibereEcrivainXML()
{
    const int h = etat().ecrivain;
    // Cleared before the engine is called, so the state holds no dead handle even if the release
    // raises an error, which is swallowed below.
    etat().ecrivain = 0;
    if (h == 0) return;
    try {
        moteur().Delete_XmlWriter(h);
    } catch (const vb::Erreur&) {
    }
}

// Ends the voucher and then the journal around it. The engine's answers are not looked at.
// ecritures calls this after its last line, and etape after an entries step that was cut short.
void FermeJournalPiece()
{
    const int h = etat().ecrivain;
    if (h == 0) return;
    moteur().XmlWriter_AddEndTag(h, QStringLiteral("PIECE"));
    moteur().XmlWriter_AddEndTag(h, QStringLiteral("JOURNAL"));
}

namespace {

    // A step on the module's open writer: a failure shows its error and answers false; the
    // entries step then closes its open voucher and journal.
    template <class Etape> bool etape(Etape&& e, bool fermeJournal = false)
    {
        // The step needs a writer opened beforehand with CreeEcrivainXML; otherwise it is skipped
        // without a message.
        if (etat().ecrivain == 0) return false;
        // An Arret ends the step silently and its reason is dropped; only a vb::Erreur is shown to
        // the user.
        try {
            // A false answer returns at once, without closing anything: comptes and ecritures give
            // it before they have opened a tag.
            return e();
        } catch (const Arret&) {
        } catch (const vb::Erreur& err) {
            core::MsgBoite(QStringLiteral("Erreur %1@@%2").arg(err.numero()).arg(err.description()));
        }
        if (fermeJournal) FermeJournalPiece();
        return false;
    }

    bool sansBase(const dao::Database* db)
    {
        return !db || db->isNothing();
    }

} // namespace

void EcritElementECX(dao::Database& db, const QString& element, const QString& cle, bool elementParLigne,
    ProgressionEchange* progression, const QString& condition)
{
    if (etat().ecrivain == 0 || db.isNothing()) return;
    // Only a stop is caught here. A vb::Erreur, such as the one for a key that is not numeric,
    // goes on to the caller, unlike in the steps below.
    try {
        Export(db, nullptr, OptionsExportECX {}, progression)
            .elementSeul(element, cle, elementParLigne, condition);
    } catch (const Arret&) {
        // The writer went meanwhile: nothing more is written.
    }
}

// One step for callers that build the document themselves. ExportECX shows the order of the parts:
// information, dossier, accounts, then entries.
bool EcritInformationECX(dao::Database* societe)
{
    if (sansBase(societe)) return false;
    return etape([&] {
        Export(*societe, nullptr, OptionsExportECX {}, nullptr).information();
        return true;
    });
}

bool EcritDossierECX(dao::Database* societe)
{
    if (sansBase(societe)) return false;
    return etape([&] {
        Export(*societe, nullptr, OptionsExportECX {}, nullptr).dossier();
        return true;
    });
}

bool EcritComptesECX(dao::Database* societe, const OptionsExportECX& options, ProgressionEchange* progression)
{
    if (sansBase(societe)) return false;
    // No finance database is passed, as comptes reads only the company's own.
    return etape([&] { return Export(*societe, nullptr, options, progression).comptes(); });
}

bool EcritEcrituresECX(dao::Database* societe, dao::Database* finance, const OptionsExportECX& options,
    ProgressionEchange* progression, const QString& filtre)
{
    if (sansBase(societe)) return false;
    // The last argument makes etape close PIECE and JOURNAL when the entries stop halfway.
    return etape([&] { return Export(*societe, finance, options, progression).ecritures(filtre); }, true);
}

// Reads the flags of one account from the current company database and lets OptionsECX combine
// them, field by field. An empty or unknown account gives 0, and a missing flag counts as not set.
int OptionsCompte(const QString& compte)
{
    if (compte.isEmpty()) return 0;
    QStringList champs;
    for (const BitOption& b : kBitsOptions)
        champs << QString::fromLatin1(b.champ);
    dao::QueryDef q = core::base().DbDossier.CreateQueryDef(QString(),
        QStringLiteral("PARAMETERS [CompteECX] Text(255); SELECT %1 FROM PLANCP WHERE COMPTE = [CompteECX]")
            .arg(champs.join(QStringLiteral(", "))));
    q.setParameter(QStringLiteral("CompteECX"), vb::Variant(compte));
    dao::Recordset rs = q.OpenRecordset(dao::dbOpenSnapshot);
    q.Close();
    int options = 0;
    if (!rs.Eof())
        options = OptionsECX([&](const QString& champ) {
            const vb::Variant f = rs(champ).Value();
            return !manque(f) && vb::CDbl(f) != 0;
        });
    rs.Close();
    return options;
}

QString CritereCle(dao::Database& db, const QString& valeur, const QString& champ, const QString& table)
{
    // The field must be one of the table's (3265 otherwise); its type decides the form of the value,
    // which stays a value whatever it holds.
    const int type = db.tableDefs()(table).fields()(champ).Type();
    if (type == dao::dbText || type == dao::dbMemo) {
        QString texte = valeur;
        // Doubling the quotes keeps them inside the value: "d'eau" on the field NOM gives " WHERE
        // NOM = 'd''eau' ".
        texte.replace(u'\'', QStringLiteral("''"));
        return QStringLiteral(" WHERE %1 = '%2' ").arg(champ, texte);
    }
    bool nombre = false;
    const double n = valeur.trimmed().toDouble(&nombre);
    if (!nombre)
        vb::leveErreur(vb::ErrTypeIncompatible,
            QStringLiteral("Valeur numérique attendue pour %1 : %2").arg(champ, valeur));
    // With 17 digits the number in the SQL stands for the same double that was read.
    return QStringLiteral(" WHERE %1 = %2").arg(champ, QString::number(n, 'g', 17));
}

QString FichierTemporaire(const QString& prefixe)
{
    // A longer prefix is cut to its first three characters.
    return core::FichierTemp(prefixe.left(3));
}

bool ExportECX(dao::Database* societe, dao::Database* finance, const QString& fichier,
    const OptionsExportECX& options, ProgressionEchange* progression, const QString& filtre, QString* raison)
{
    if (raison) raison->clear();
    if (!societe || societe->isNothing()) {
        if (raison) *raison = QStringLiteral("Aucune base de la société à exporter.");
        return false;
    }
    // A second export is refused, since its elements would otherwise go into the document already
    // open.
    if (etat().ecrivain != 0) {
        if (raison) *raison = QStringLiteral("Un fichier ECX est déjà en cours d'écriture.");
        return false;
    }
    core::SablierEcran sablier;
    CreeEcrivainXML(fichier);
    if (etat().ecrivain == 0) {
        if (raison) *raison = QStringLiteral("Impossible de créer le fichier %1.").arg(fichier);
        return false;
    }
    // Kept apart from the state, which is cleared before the handle is given back to the engine at
    // the end.
    const int h = etat().ecrivain;
    try {
        Export e(*societe, finance, options, progression);
        e.information();
        e.dossier();
        // The answers of comptes and ecritures are not used: a company without accounts or without
        // lines still gives a complete file.
        if (options.Comptes) e.comptes();
        e.ecritures(filtre);
    } catch (const Arret& a) {
        return abandonne(fichier, a.raison, raison);
    } catch (const vb::Erreur& err) {
        // An error is shown to the user and also returned as the reason, whereas a stop is only
        // returned as the reason.
        core::MsgBoite(QStringLiteral("Erreur %1@@%2").arg(err.numero()).arg(err.description()));
        return abandonne(fichier, texteErreur(err), raison);
    }
    // Complete only when the engine could finish it.
    etat().ecrivain = 0;
    // Called directly and not through LibereEcrivainXML, which drops the answer: false means the
    // document could not be finished, and the file is then removed.
    if (!moteur().Delete_XmlWriter(h)) {
        QFile::remove(win::cheminLinux(fichier));
        if (raison) *raison = QStringLiteral("Impossible d'écrire le fichier %1.").arg(fichier);
        return false;
    }
    return true;
}

bool ConvertitEcxEnEcr(const QString& fichierEcx, const QString& dossier)
{
    QString cible = dossier;
    if (cible.isEmpty()) {
        // Without a target folder the source file's own is used: "C:\data\a.ecx" gives "C:\data\".
        // A bare file name leaves the target empty.
        const qsizetype fin = std::max(fichierEcx.lastIndexOf(u'\\'), fichierEcx.lastIndexOf(u'/'));
        cible = fichierEcx.left(fin + 1);
    }
    core::SablierEcran sablier;
    return moteur().ConvertEcx2Ecr(fichierEcx, cible);
}

// Writes the entries of one voucher to a temporary file and returns its text, without the
// INFORMATION and DOSSIER parts. The result is empty when a document is already open, when the
// file cannot be created or when the run is stopped. `piece` must not be 0, which ecritures takes
// as no limit to one voucher.
QString PieceEnECX(long piece)
{
    const QString fichier = core::FichierTemp(QStringLiteral("qor"));
    if (etat().ecrivain != 0) return {};
    CreeEcrivainXML(fichier);
    if (etat().ecrivain == 0) return {};
    try {
        Export e(core::base().DbDossier, nullptr, OptionsExportECX {}, nullptr);
        e.ecritures(QString(), piece);
    } catch (const Arret&) {
        abandonne(fichier, QString(), nullptr);
        return {};
    } catch (const vb::Erreur&) {
        // The writer and the temporary file are cleared away first, then the same error goes on to
        // the caller.
        abandonne(fichier, QString(), nullptr);
        throw;
    }
    // The writer is released before the file is read, as the document is finished only then.
    LibereEcrivainXML();
    // The text is the result; the file is not kept.
    QFile f(win::cheminLinux(fichier));
    const QByteArray octets = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    f.close();
    f.remove();
    // The bytes are decoded as Windows-1252; a file that could not be opened gives an empty text.
    return codepage::fromCp1252(octets);
}

} // namespace exchange
