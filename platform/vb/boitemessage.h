#pragma once
// A message box as VB's MsgBox and the program's own boxes describe it, and the scripted
// answers that tests give it. The windows layer shows it (platform/forms/message.h); the logic
// asks for it through core's screen services; both script their answers with ReponsesScript.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace vb {

enum class IconeMessage { Aucune = 0, Avertissement = 1, Information = 2, Question = 3, Critique = 4 };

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
    // When not 0, a last button "Aide" is added: it opens this help topic and leaves the box open.
    int aide = 0;
    std::function<void(int)> ouvreAide;
};

// The caption as shown: without the "&" of its accelerator ("&&" stays one "&").
QString LegendeSansAccelerateur(const QString& legende);

// Records every box and answers from a script. An answer is a button number (1-based) or a
// caption (compared without "&" and without regard to case). A box that finds the script empty
// is answered as Escape would (else Enter would), and noted as unexpected; so is a caption that
// no button has.
class ReponsesScript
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

    // The number of the button the script presses, 1-based; the box is recorded.
    int repond(const BoiteMessage& boite);

    const QList<BoiteMessage>& boites() const { return m_boites; }
    // The boxes no answer was scripted for.
    int inattendues() const { return m_inattendues; }
    int reponsesRestantes() const { return static_cast<int>(m_script.size()); }
    void videReponses();

protected:
    // A box recorded without being answered (a box that only informs).
    void note(const BoiteMessage& boite) { m_boites.append(boite); }

private:
    QList<BoiteMessage> m_boites;
    QList<Reponse> m_script;
    int m_inattendues = 0;
};

} // namespace vb
