#pragma once
// The general ledger of the print benchmarks: its model (page header, foot with the total carried
// forward, account header, detail with its running balance, account total, grand total), its
// script walking the entries account by account, the table of entries it reads, and one job of it
// on any output. Header-only, shared by bench_grandlivre and bench_sorties.

#include "bench/societe_bench.h"
#include "core/modbase.h"
#include "platform/dao/dao.h"
#include "platform/dao/transaction.h"
#include "platform/vb/convention.h"
#include "print/deroulement.h"
#include "print/etat.h"
#include "print/fenetres/peripheriques.h"
#include "print/impression.h"

#include <ctime>
#include <functional>

namespace vzbench::grandlivre {

inline const QString& Script()
{
    static const QString s = QStringLiteral(
        "PageDef \"HautPage...BasPage\"\n"
        "Ecr = Requete(Proprietaire(\"INITSQL\")) : Cpt = \"\" : Solde = 0\n"
        "Pour Chaque Ecr\n"
        " Si Proprietaire(\"ESTOK\", Ecr.Numero) Alors\n"
        "  Si Ecr.Compte <> Cpt Alors\n"
        "   ImprimerDifferes\n"
        "   Cpt = Ecr.Compte : Solde = Proprietaire(\"GETREPORT\", Cpt)\n"
        "   Si ESPACEINSUFFISANT(\"EnteteCompte,Detail,Detail\") Alors EJECTEPAGE\n"
        "   Imprimer \"EnteteCompte...TotalCompte\" Différé\n"
        "  Fin Si\n"
        "  Solde = Solde + Ecr.Debit - Ecr.Credit\n"
        "  Imprimer Detail\n"
        " Fin Si\n"
        "Boucler\n"
        "ImprimerDifferes\n"
        "Imprimer TotalGeneral\n");
    return s;
}

class ProprietaireGrandLivre : public print::ProprietaireImpression
{
public:
    vb::Variant Proprietaire(const QString& verbe, QList<vb::Variant>&) override
    {
        if (verbe == QLatin1String("INITSQL")) return vb::Variant(sql);
        if (verbe == QLatin1String("ESTOK")) return vb::Variant(true);
        return vb::Variant(0.0);
    }
    QString sql;
};

// The model loaded when the job is prepared; the export's file given when it is asked.
class Services : public print::ServicesImpressionFenetres
{
public:
    bool PrepareEdition(print::TravailImpression&, int&) override
    {
        print::ChargeModeleEdition(modele);
        return false;
    }
    bool DemandeFichierExport(QString& f, const QString&, const QString&) override
    {
        f = fichierExport;
        return !f.isEmpty();
    }
    print::ModeleEdition modele;
    QString fichierExport;
};

inline print::ControleModele texte(int gauche, int droite, int type, const char* libelle, const char* source = "",
    const char* champ = "", int options = 0, const char* format = "")
{
    print::ControleModele c;
    c.type = type;
    c.gauche = gauche;
    c.droite = droite;
    c.haut = 2;
    c.bas = 14;
    c.libelle = libelle;
    c.source = source;
    c.champ = champ;
    c.options = options;
    c.format = format;
    c.cadrage = type == print::ControleLibelle ? 0 : 2;
    return c;
}

inline print::ModeleEdition Modele()
{
    print::ModeleEdition m;
    // The blocks one under the other on the model's sheet, as the designer lays them out.
    int haut = 0;
    auto bloc = [&m, &haut](const char* nom, int hauteur, const QList<print::ControleModele>& controles) {
        print::BlocModele b;
        b.nom = nom;
        b.haut = haut;
        b.hauteur = hauteur;
        for (print::ControleModele c : controles) {
            c.haut += haut;
            c.bas += haut;
            b.controles << qint32(m.controles.size());
            m.controles << c;
        }
        haut += hauteur;
        b.bords = QByteArray(controles.size(), ' ');
        m.blocs << b;
    };
    using print::ControleChamp;
    using print::ControleLibelle;
    const char* montant = "#,0.00;-#,0.00";
    bloc("HautPage", 30, { texte(0, 300, ControleLibelle, "Grand livre"), texte(500, 700, ControleLibelle, "Page [Page]") });
    bloc("BasPage", 20,
        { texte(0, 300, ControleLibelle, "A reporter"),
            texte(500, 600, ControleChamp, "", "Ecr", "Debit", print::StatistiqueCumul, montant) });
    bloc("EnteteCompte", 20, { texte(0, 300, ControleChamp, "", "Ecr", "Compte") });
    // The running balance is the script's variable, shown by a label.
    auto solde = texte(620, 700, ControleLibelle, "[Solde]");
    bloc("Detail", 16,
        { texte(0, 80, ControleChamp, "", "Ecr", "Numero"), texte(90, 380, ControleChamp, "", "Ecr", "Libelle"),
            texte(400, 500, ControleChamp, "", "Ecr", "Debit", 0, montant),
            texte(510, 610, ControleChamp, "", "Ecr", "Credit", 0, montant), solde });
    bloc("TotalCompte", 20,
        { texte(0, 300, ControleLibelle, "Total du compte"),
            texte(400, 500, ControleChamp, "", "Ecr", "Debit", print::StatistiqueSomme, montant) });
    bloc("TotalGeneral", 20,
        { texte(0, 300, ControleLibelle, "Total général"),
            texte(400, 500, ControleChamp, "", "Ecr", "Debit", print::StatistiqueCumul, montant) });
    return m;
}

// The entries: `lignes` rows spread over `comptes` accounts, with the index the ledger reads by.
inline void Remplit(dao::Database& db, int lignes, int comptes)
{
    using vb::Variant;
    db.Execute(QStringLiteral("CREATE TABLE Ecr (Numero LONG, Compte TEXT(10), Libelle TEXT(30), Debit DOUBLE, Credit DOUBLE)"),
        dao::dbFailOnError);
    db.Execute(QStringLiteral("CREATE INDEX Ordre ON Ecr (Compte, Numero)"), dao::dbFailOnError);
    db.Execute(QStringLiteral("CREATE TABLE DefSte (Nom TEXT(50))"), dao::dbFailOnError);
    db.Execute(QStringLiteral("INSERT INTO DefSte (Nom) VALUES ('Banc')"), dao::dbFailOnError);
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("Ecr"), dao::dbOpenTable);
    dao::Transaction t(dao::DBEngine().Workspaces(0));
    for (int i = 0; i < lignes; ++i) {
        rs.AddNew();
        rs(QStringLiteral("Numero")).setValue(Variant(i));
        rs(QStringLiteral("Compte")).setValue(Variant(QStringLiteral("%1").arg(401000 + i % comptes)));
        rs(QStringLiteral("Libelle")).setValue(Variant(QStringLiteral("Facture %1").arg(i)));
        rs(QStringLiteral("Debit")).setValue(Variant((i % 3) ? 120.5 : 0.0));
        rs(QStringLiteral("Credit")).setValue(Variant((i % 3) ? 0.0 : 80.25));
        rs.Update();
    }
    t.valide();
    rs.Close();
}

inline QString Requete(int lignes)
{
    return QStringLiteral("SELECT * FROM Ecr WHERE Numero < %1 ORDER BY Compte, Numero").arg(lignes);
}

// The ledger's first `lignes` entries printed by the edition run on the output `sortie` ("P" for
// PDF into t.FichierPDF, "R", "X"...), `prepare` setting the rest of the engine's state first: the
// processor time of ImprimeEdition, in ms.
inline double Imprime(const QString& sortie, int lignes, print::FabriquePeripheriques& fabrique,
    const std::function<void(print::Etat&, print::TravailImpression&, Services&)>& prepare)
{
    print::Etat& etat = print::etatNeuf();
    Services services;
    services.modele = Modele();
    ProprietaireGrandLivre proprietaire;
    proprietaire.sql = Requete(lignes);
    etat.Fabrique = &fabrique;
    etat.Services = &services;
    print::TravailImpression t;
    t.TypeEdition = QStringLiteral("GDLIVRE");
    t.ModeSortie = sortie;
    t.Titre = QStringLiteral("Grand livre");
    t.Script = Script();
    t.Proprietaire = &proprietaire;
    if (prepare) prepare(etat, t, services);
    const double d = vzbench::cpuMs();
    print::ImprimeEdition(t);
    const double duree = vzbench::cpuMs() - d;
    print::etatNeuf();
    return duree;
}

} // namespace vzbench::grandlivre
