// A plain Qt window for end-to-end runs: one ordinary text field and one password field, each
// with its accessible name, for the password-field rule to tell apart through AT-SPI.

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("password_form"));
    QWidget window;
    window.setWindowTitle(QStringLiteral("password_form"));
    auto* layout = new QVBoxLayout(&window);
    auto* plain = new QLineEdit(&window);
    plain->setAccessibleName(QStringLiteral("Plain field"));
    auto* password = new QLineEdit(&window);
    password->setAccessibleName(QStringLiteral("Password field"));
    password->setEchoMode(QLineEdit::Password);
    layout->addWidget(plain);
    layout->addWidget(password);
    window.resize(400, 160);
    window.show();
    return app.exec();
}
