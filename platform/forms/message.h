#pragma once
// The message box primitive: a modal box with an icon, a text, buttons with the captions given
// (a default button, an Escape button), beeps and a help button. The box goes through a
// presenter, which tests replace by a script (PresentateurScript) so that no test waits for a
// person.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace forms {

enum class IconeMessage { Aucune, Avertissement, Information, Question, Critique };

struct BoiteMessage
{
    QString titre;
    // Lines are broken by "\r" (VB's vbCr) or "\n"; "&" shows as itself.
    QString texte;
    IconeMessage icone = IconeMessage::Aucune;
    // Captions in order; "&" marks the accelerator.
    QStringList boutons;
    // 0-based: the button that has the focus (Enter presses it), and the one Escape and the
    // title bar's close press; -1 for none.
    int defaut = -1;
    int echap = -1;
    int bips = 0;
    // When not 0, a last button "Aide" is added: it calls the help and leaves the box open.
    int aide = 0;
    std::function<void(int)> ouvreAide;
};

class PresentateurMessages
{
public:
    virtual ~PresentateurMessages() = default;
    // The 1-based number of the button pressed among the captions (never "Aide").
    virtual int presente(const BoiteMessage& boite) = 0;
};

// Shows a box through the current presenter: the number of the button pressed, 1-based.
int MontreMessage(const BoiteMessage& boite);

// Installs a presenter; returns the one it replaces. Null goes back to the screen presenter.
std::unique_ptr<PresentateurMessages> installePresentateur(std::unique_ptr<PresentateurMessages> p);
PresentateurMessages& presentateur();

// The box on the screen: a modal dialog.
class PresentateurEcran : public PresentateurMessages
{
public:
    int presente(const BoiteMessage& boite) override;
};

// The presenter of tests: records every box and answers from a script. An answer is a
// button number (1-based) or a caption (compared without "&" and without regard to case).
// A box that finds the script empty is answered as Escape would (else Enter would), and noted
// as unexpected.
class PresentateurScript : public PresentateurMessages
{
public:
    struct Reponse
    {
        int numero = 0;
        QString legende;
        // Pressing "Aide" first, as many times as given.
        int aides = 0;
    };

    void reponds(int numero) { m_script.append({ numero, {}, 0 }); }
    void reponds(const QString& legende) { m_script.append({ 0, legende, 0 }); }
    void repondsApresAide(int numero, int aides = 1) { m_script.append({ numero, {}, aides }); }

    int presente(const BoiteMessage& boite) override;

    const QList<BoiteMessage>& boites() const { return m_boites; }
    // The boxes no answer was scripted for.
    int inattendues() const { return m_inattendues; }
    int reponsesRestantes() const { return static_cast<int>(m_script.size()); }
    void vide()
    {
        m_boites.clear();
        m_script.clear();
        m_inattendues = 0;
    }

private:
    QList<BoiteMessage> m_boites;
    QList<Reponse> m_script;
    int m_inattendues = 0;
};

// The caption as shown: without the "&" of its accelerator ("&&" stays one "&").
QString sansAccelerateur(const QString& legende);

} // namespace forms
