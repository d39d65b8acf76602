#pragma once
// The screen of the logic's tests: installed for its lifetime, it records every box and
// answers from a script, keeps the mouse pointer, and opens windows through the actions the
// test gives. An answer is a button number (1-based) or a caption (compared without "&" and
// without regard to case). A box that finds the script empty is answered as Escape would (else
// Enter would), and noted as unexpected.
//
//     core::EcranScript ecran;
//     ecran.reponds(QStringLiteral("Non"));
//     ... the logic under test ...
//     EXPECT_EQ(ecran.boites().at(0).titre, QStringLiteral("Mise à jour"));

#include "core/servicesecran.h"

#include <QList>

namespace core {

class EcranScript : public ServicesEcran, public vb::ReponsesScript
{
public:
    EcranScript();
    ~EcranScript() override;
    EcranScript(const EcranScript&) = delete;
    EcranScript& operator=(const EcranScript&) = delete;

    // The answers and the boxes, the windows asked for, the pointers and the files.
    void vide();

    // What opening a window does: the action given for its name, else nothing (false).
    using Ouverture = std::function<bool(LogiqueFenetre&, ModeOuverture)>;
    void quandOuverture(const QString& nomFenetre, Ouverture action) { m_ouvertures.append({ nomFenetre, std::move(action) }); }
    // The names of the windows asked for, in order.
    const QStringList& fenetresDemandees() const { return m_demandees; }
    // The pointers set, in order (the hourglass shows as 11).
    const QList<int>& pointeurs() const { return m_pointeurs; }
    // The beeps asked for.
    int bips() const { return m_bips; }
    void Bip() override { ++m_bips; }

    int MontreMessage(const BoiteMessage& boite) override { return repond(boite); }
    void MessageDeSecours(const QString& titre, const QString& texte) override;
    void PointeurSouris(int pointeur) override;
    using ServicesEcran::PointeurSouris;
    bool OuvreFenetre(LogiqueFenetre& logique, ModeOuverture mode) override;
    QString LegendePrincipale() override { return m_legende; }
    void LegendePrincipale(const QString& legende) override { m_legende = legende; }
    bool OuvreFichierBureau(const QString& fichierLocal) override;
    // Recorded with the files opened.
    bool OuvreAdresse(const QString& adresse) override;
    // The files the logic asked the desktop to open.
    const QStringList& fichiersOuverts() const { return m_fichiers; }
    // The folder the next folder choice answers ("" a cancelled choice), and the titles asked.
    void repondsDossier(const QString& dossier) { m_dossiers.append(dossier); }
    QString ChoixDossier(const QString& titre) override;
    const QStringList& choixDossiers() const { return m_titresDossiers; }
    // The program icons asked for, as "<folder>|<program>".
    void IconeProgramme(const QString& dossierProgramme, const QString& nomProgramme) override
    {
        m_icones << dossierProgramme + u'|' + nomProgramme;
    }
    const QStringList& icones() const { return m_icones; }
    // The windows the logic asked to unload, by name.
    void DechargeFenetre(const QString& nomFenetre) override { m_dechargees << nomFenetre; }
    const QStringList& fenetresDechargees() const { return m_dechargees; }

private:
    ServicesEcran* m_precedent = nullptr;
    QList<std::pair<QString, Ouverture>> m_ouvertures;
    QStringList m_demandees;
    QList<int> m_pointeurs;
    int m_bips = 0;
    QString m_legende;
    QStringList m_fichiers;
    QStringList m_dossiers;
    QStringList m_titresDossiers;
    QStringList m_icones;
    QStringList m_dechargees;
};

using vb::LegendeSansAccelerateur;

} // namespace core
