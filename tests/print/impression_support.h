#pragma once
// What the print engine's tests share: a recording device of fixed metrics, its factory, the
// neighbours answered by script, an owner recording its call-backs, and a fixture giving each case
// its own machine root, data folder and engine state.

#include "core/ecranscript.h"
#include "core/etat.h"
#include "platform/win/machine.h"
#include "print/etat.h"
#include "print/page.h"
#include "tests/support/fichiers.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace print::test {

// What every device made did, in order: "document <name>", "page", "texte <text>", "fin page",
// "fin document", "abandon".
struct Journal
{
    QStringList evenements;
    QStringList textes() const
    {
        QStringList t;
        for (const QString& e : evenements)
            if (e.startsWith(QLatin1String("texte "))) t << e.mid(6);
        return t;
    }
    int nombre(const QString& evenement) const { return static_cast<int>(evenements.count(evenement)); }
};

class PeripheriqueEnregistreur : public Peripherique
{
public:
    PeripheriqueEnregistreur(Journal& journal, MesuresPeripherique mesures)
        : m_journal(journal)
        , m_mesures(mesures)
    {
    }
    MesuresPeripherique mesures() const override { return m_mesures; }
    QStringList fontes() const override { return { QStringLiteral("Arial"), QStringLiteral("Courier Imprimante") }; }
    bool debutDocument(const QString& nom, const QString& fichier) override
    {
        m_journal.evenements << QStringLiteral("document ") + nom;
        if (!fichier.isEmpty()) m_journal.evenements << QStringLiteral("fichier ") + fichier;
        return true;
    }
    bool debutPage() override
    {
        m_journal.evenements << QStringLiteral("page");
        return true;
    }
    void finPage() override { m_journal.evenements << QStringLiteral("fin page"); }
    bool finDocument() override
    {
        m_journal.evenements << QStringLiteral("fin document");
        return true;
    }
    void abandonne() override { m_journal.evenements << QStringLiteral("abandon"); }
    void texte(int, int, const QString& t, const Fonte&) override { m_journal.evenements << QStringLiteral("texte ") + t; }
    int largeurTexte(const QString& t, const Fonte&) const override { return static_cast<int>(t.size()) * 50; }

private:
    Journal& m_journal;
    MesuresPeripherique m_mesures;
};

// A control of that type on that rectangle of design pixels.
inline ControleModele controleSur(int type, qint32 gauche, qint32 haut, qint32 droite, qint32 bas)
{
    ControleModele c;
    c.type = type;
    c.gauche = gauche;
    c.haut = haut;
    c.droite = droite;
    c.bas = bas;
    return c;
}

// An A4 page at 600 dpi, the whole of it printable.
inline MesuresPeripherique pageA4()
{
    MesuresPeripherique m;
    m.largeurPhysique = m.largeurImprimable = 4961;
    m.hauteurPhysique = m.hauteurImprimable = 7016;
    return m;
}

class FabriqueEnregistreuse : public FabriquePeripheriques
{
public:
    std::unique_ptr<Peripherique> cree(const DemandePeripherique& d) override
    {
        demandes << d;
        if (d.genre != GenreSortie::Pdf && !files.contains(d.imprimante)) return nullptr;
        return std::make_unique<PeripheriqueEnregistreur>(journal, mesures);
    }
    Journal journal;
    MesuresPeripherique mesures = pageA4();
    QStringList files { QStringLiteral("Bureau") };
    QList<DemandePeripherique> demandes;
};

// The neighbours: each copy's script is the function given (by default one line "copie n").
class ServicesScript : public ServicesImpression
{
public:
    int EvalueScript(const QString&) override
    {
        ++copies;
        return script ? script(copies) : (ImprimeLigneCopie(copies), 0);
    }
    static void ImprimeLigneCopie(int n);
    bool SaisieAdresseMail(QString& adresses) override
    {
        ++demandesAdresse;
        if (adresse.isEmpty()) return false;
        adresses = adresse;
        return true;
    }
    void EnvoieFichierMail(const QString& fichier, const TravailImpression& t) override
    {
        mails << t.DestinatairesMail;
        fichiersMail << fichier;
    }
    bool DemandeFichierPDF(QString& fichier, const QString& titre) override
    {
        titresDialogue << titre;
        if (fichierPdf.isEmpty()) return false;
        fichier = fichierPdf;
        return true;
    }
    std::function<int(int copie)> script;
    int copies = 0;
    QString adresse;
    int demandesAdresse = 0;
    QStringList mails, fichiersMail;
    QString fichierPdf;
    QStringList titresDialogue;
};

inline void ServicesScript::ImprimeLigneCopie(int n)
{
    ImprimeLigne(QStringLiteral("copie %1").arg(n));
}

class ProprietaireEnregistreur : public ProprietaireImpression
{
public:
    vb::Variant FROMQORIMPR(int& code, QList<vb::Variant>&) override
    {
        codes << code;
        if (pendant) pendant(code);
        return {};
    }
    QList<int> codes;
    std::function<void(int)> pendant;
};

class ImpressionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        win::definitRacineMachine(temp.path());
        core::reinitialiseEtat();
        QDir().mkpath(temp.filePath(QStringLiteral("donnees")));
        core::programme().RepDonnees = vztest::dossierWindows(temp.filePath(QStringLiteral("donnees")));
        core::programme().FichierIni = core::programme().RepDonnees + QStringLiteral("VUREZO.ini");
        core::programme().TitreApplication = QStringLiteral("Vurezo");
        installeEtat(&moteur);
        moteur.Fabrique = &fabrique;
        moteur.Services = &services;
        moteur.Courante = { QStringLiteral("Bureau"), QStringLiteral("Laser"), QStringLiteral("Bureau:") };
    }
    void TearDown() override
    {
        installeEtat(nullptr);
        win::definitRacineMachine(QString());
    }
    TravailImpression travail(const QString& sortie, int exemplaires = 1)
    {
        TravailImpression t;
        t.TypeEdition = QStringLiteral("LPIECES");
        t.Titre = QStringLiteral("Pièces");
        t.ModeSortie = sortie;
        t.Exemplaires = exemplaires;
        t.Proprietaire = &proprietaire;
        return t;
    }

    QTemporaryDir temp;
    core::EcranScript ecran;
    Etat moteur;
    FabriqueEnregistreuse fabrique;
    ServicesScript services;
    ProprietaireEnregistreur proprietaire;
};

} // namespace print::test
