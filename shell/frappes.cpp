/*
 * Turns a keystroke text into key events by consuming it from the left, one item per turn of the
 * loop. Modifiers go down at once and are remembered by the reader object; the next key item adds
 * its presses, after which the held modifiers are released. Every turn removes at least one
 * character, so the loop ends for any text.
 */
#include "shell/frappes.h"

#include "platform/vb/nombres.h"

#include <QHash>

namespace shell {

namespace {

const QHash<QString, int>& nomsTouches()
{
    static const QHash<QString, int> noms = [] {
        QHash<QString, int> n {
            { QStringLiteral("BACKSPACE"), 8 }, { QStringLiteral("BS"), 8 }, { QStringLiteral("BKSP"), 8 },
            { QStringLiteral("BREAK"), 19 }, { QStringLiteral("CAPSLOCK"), 20 }, { QStringLiteral("DEL"), 46 },
            { QStringLiteral("DELETE"), 46 }, { QStringLiteral("DOWN"), 40 }, { QStringLiteral("END"), 35 },
            { QStringLiteral("ENTER"), 13 }, { QStringLiteral("ESC"), 27 }, { QStringLiteral("ESCAPE"), 27 },
            { QStringLiteral("HELP"), 47 }, { QStringLiteral("HOME"), 36 }, { QStringLiteral("INSERT"), 45 },
            { QStringLiteral("LEFT"), 37 }, { QStringLiteral("NUMLOCK"), 144 }, { QStringLiteral("PGDN"), 34 },
            { QStringLiteral("PGUP"), 33 }, { QStringLiteral("PRTSC"), 42 }, { QStringLiteral("RIGHT"), 39 },
            { QStringLiteral("SCROLLLOCK"), 145 }, { QStringLiteral("TAB"), 9 }, { QStringLiteral("UP"), 38 },
        };
        // F1 is 112 and the others follow in sequence, up to F16 at 127.
        for (int f = 1; f <= 16; ++f)
            n.insert(QStringLiteral("F") + QString::number(f), 111 + f);
        return n;
    }();
    return noms;
}

// Upper and lower case give the same key: "a" and "A" are both 65, and no Shift is added for the
// capital.
int toucheCaractere(QChar c)
{
    return c.toUpper().unicode();
}

class Lecteur
{
public:
    QList<Frappe> frappes;

    void modificateur(int touche)
    {
        frappes.append({ touche, true });
        m_tenues.append(touche);
    }
    void presse(int touche, int fois = 1)
    {
        for (int i = 0; i < fois; ++i) {
            frappes.append({ touche, true });
            frappes.append({ touche, false });
        }
    }
    void relacheModificateurs()
    {
        // The last one held is the first released.
        for (auto it = m_tenues.crbegin(); it != m_tenues.crend(); ++it)
            frappes.append({ *it, false });
        m_tenues.clear();
    }

private:
    QList<int> m_tenues;
};

} // namespace

int ToucheNommee(const QString& nom)
{
    return nomsTouches().value(nom.toUpper(), 0);
}

// For "^%{F4}" the events are Ctrl down, Alt down, 115 down, 115 up, Alt up, Ctrl up.
QList<Frappe> AnalyseFrappes(const QString& texte)
{
    Lecteur l;
    QString reste = texte;
    while (!reste.isEmpty()) {
        const QChar c = reste.at(0);
        if (c == QLatin1Char('%') || c == QLatin1Char('+') || c == QLatin1Char('^')) {
            l.modificateur(c == QLatin1Char('%') ? ToucheAlt : c == QLatin1Char('+') ? ToucheShift : ToucheCtrl);
            reste.remove(0, 1);
            // Skips the release at the end of the loop, so that several modifiers can pile up
            // before one key item.
            continue;
        }
        // The first closing sign ends the item, so groups do not nest; -1 means an ordinary
        // character or an unclosed sign.
        const int fin = c == QLatin1Char('{') ? reste.indexOf(QLatin1Char('}'), 1)
            : c == QLatin1Char('(')           ? reste.indexOf(QLatin1Char(')'), 1)
                                              : -1;
        if (c == QLatin1Char('{') && fin > 0) {
            const QString contenu = reste.mid(1, fin - 1);
            const int blanc = contenu.indexOf(QLatin1Char(' '));
            const QString nom = blanc >= 0 ? contenu.left(blanc) : contenu;
            int fois = 1;
            if (blanc >= 0) {
                QString nombre = contenu.mid(blanc + 1).trimmed();
                nombre.replace(QLatin1Char(','), QLatin1Char('.'));
                // Val reads only a point as decimal sign, hence the replacement above: "{DOWN
                // 2,6}" presses three times. A count that is not a number gives 0.
                fois = static_cast<int>(vb::Round(vb::Val(nombre)));
            }
            // An unknown name or a count below 1 presses nothing, yet the item is still consumed
            // and ends the modifiers before it.
            if (const int touche = ToucheNommee(nom); touche != 0 && fois > 0) l.presse(touche, fois);
            reste.remove(0, fin + 1);
        } else if (c == QLatin1Char('(') && fin > 0) {
            // Modifiers stay down for the whole group: "+(ab)" holds Shift over both keys. Braces
            // inside it are typed as characters.
            for (QChar g : reste.mid(1, fin - 1))
                l.presse(toucheCaractere(g));
            reste.remove(0, fin + 1);
        } else if (c == QLatin1Char('{') || c == QLatin1Char('(')) {
            // Unclosed: the rest of the text is typed as it stands.
            for (QChar g : reste)
                l.presse(toucheCaractere(g));
            reste.clear();
        } else {
            l.presse(toucheCaractere(c));
            reste.remove(0, 1);
        }
        l.relacheModificateurs();
    }
    // Covers a text that ends on a modifier: "a%" still gets its Alt up.
    l.relacheModificateurs();
    return l.frappes;
}

} // namespace shell
