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

class EcranScript : public ServicesEcran
{
public:
    EcranScript();
    ~EcranScript() override;
    EcranScript(const EcranScript&) = delete;
    EcranScript& operator=(const EcranScript&) = delete;

    void reponds(int numero) { m_script.append({ numero, {}, 0 }); }
    void reponds(const QString& legende) { m_script.append({ 0, legende, 0 }); }
    // Presses "Aide" first, as many times as given.
    void repondsApresAide(int numero, int aides = 1) { m_script.append({ numero, {}, aides }); }

    const QList<BoiteMessage>& boites() const { return m_boites; }
    int inattendues() const { return m_inattendues; }
    int reponsesRestantes() const { return static_cast<int>(m_script.size()); }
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

    int MontreMessage(const BoiteMessage& boite) override;
    void MessageDeSecours(const QString& titre, const QString& texte) override;
    void PointeurSouris(int pointeur) override;
    using ServicesEcran::PointeurSouris;
    bool OuvreFenetre(LogiqueFenetre& logique, ModeOuverture mode) override;
    QString LegendePrincipale() override { return m_legende; }
    void LegendePrincipale(const QString& legende) override { m_legende = legende; }
    bool OuvreFichierBureau(const QString& fichierLocal) override;
    // The files the logic asked the desktop to open.
    const QStringList& fichiersOuverts() const { return m_fichiers; }

private:
    struct Reponse
    {
        int numero = 0;
        QString legende;
        int aides = 0;
    };

    ServicesEcran* m_precedent = nullptr;
    QList<BoiteMessage> m_boites;
    QList<Reponse> m_script;
    int m_inattendues = 0;
    QList<std::pair<QString, Ouverture>> m_ouvertures;
    QStringList m_demandees;
    QList<int> m_pointeurs;
    int m_bips = 0;
    QString m_legende;
    QStringList m_fichiers;
};

// The caption as shown: without the "&" of its accelerator ("&&" stays one "&").
QString LegendeSansAccelerateur(const QString& legende);

} // namespace core
