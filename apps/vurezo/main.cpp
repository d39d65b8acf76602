#include <QApplication>
#include <QLabel>

// Until the application shell is built, the program shows its name only.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vurezo"));
    QLabel fenetre(QStringLiteral("Vurezo — comptabilité générale"));
    fenetre.setWindowTitle(QStringLiteral("Vurezo"));
    fenetre.setMinimumSize(480, 200);
    fenetre.setAlignment(Qt::AlignCenter);
    fenetre.show();
    return app.exec();
}
