#include "ui/CajaFecha.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QKeyEvent>

using namespace norvane::ui;

namespace {

void tecla(QWidget *w, int tecla, const QString &texto = {}, Qt::KeyboardModifiers mod = Qt::NoModifier)
{
    QKeyEvent pulsada(QEvent::KeyPress, tecla, mod, texto);
    QApplication::sendEvent(w, &pulsada);
    QKeyEvent soltada(QEvent::KeyRelease, tecla, mod, texto);
    QApplication::sendEvent(w, &soltada);
}

void teclear(QWidget *w, const QString &texto)
{
    for (QChar c : texto)
        tecla(w, c.isDigit() ? Qt::Key_0 + c.digitValue() : c == u'/' ? Qt::Key_Slash : Qt::Key_unknown, QString(c));
}

struct CasoFecha
{
    const char *formato;
    const char *texto;
    QDate esperada; // invalid: the box keeps its date
};

const QDate kInicial(2026, 12, 15);

// A box as the operator finds it: today's date, the first section selected
// (a tab into it) or all its text selected.
std::unique_ptr<CajaFecha> caja(const char *formato, bool seleccionada)
{
    auto c = std::make_unique<CajaFecha>(kInicial);
    c->setDisplayFormat(QString::fromLatin1(formato));
    c->show();
    if (seleccionada)
        c->setSelectedSection(c->sectionAt(0));
    else
        c->findChild<QLineEdit *>()->selectAll();
    return c;
}

} // namespace

TEST(CajaFecha, TomaLaFechaDigitadaConOSinBarras)
{
    const CasoFecha casos[] = {
        {"dd/MM/yyyy", "01/10/2021", QDate(2021, 10, 1)},
        {"dd/MM/yyyy", "30/11/2022", QDate(2022, 11, 30)},
        {"dd/MM/yyyy", "1/10/2021", QDate(2021, 10, 1)},
        {"dd/MM/yyyy", "05/3/2020", QDate(2020, 3, 5)},
        {"dd/MM/yyyy", "01102021", QDate(2021, 10, 1)},
        {"MM/yyyy", "10/2021", QDate(2021, 10, 1)},
        {"MM/yyyy", "102021", QDate(2021, 10, 1)},
    };
    for (const CasoFecha &c : casos) {
        for (bool seleccionada : {true, false}) {
            auto box = caja(c.formato, seleccionada);
            teclear(box.get(), QString::fromLatin1(c.texto));
            tecla(box.get(), Qt::Key_Tab);
            EXPECT_EQ(box->date(), c.esperada)
                << c.formato << " «" << c.texto << "» " << (seleccionada ? "con sección elegida" : "con todo elegido")
                << ": " << box->text().toStdString();
        }
    }
}

TEST(CajaFecha, TomaLaFechaPegada)
{
    const CasoFecha casos[] = {
        {"dd/MM/yyyy", "01/10/2021", QDate(2021, 10, 1)},
        {"dd/MM/yyyy", " 01102021 ", QDate(2021, 10, 1)},
        {"dd/MM/yyyy", "1-10-2021", QDate(2021, 10, 1)},
        {"dd/MM/yyyy", "3.2.2020", QDate(2020, 2, 3)},
        {"MM/yyyy", "10/2021", QDate(2021, 10, 1)},
        // Not a date: nothing changes.
        {"dd/MM/yyyy", "31/02/2021", {}},
        {"dd/MM/yyyy", "01/13/2021", {}},
        {"dd/MM/yyyy", "1/10/21", {}},
        {"dd/MM/yyyy", "0110202", {}},
        {"dd/MM/yyyy", "remisión 12", {}},
    };
    for (const CasoFecha &c : casos) {
        auto box = caja(c.formato, true);
        QApplication::clipboard()->setText(QString::fromUtf8(c.texto));
        int cambios = 0;
        QObject::connect(box.get(), &QDateEdit::userDateChanged, [&] { ++cambios; });
        tecla(box.get(), Qt::Key_V, {}, Qt::ControlModifier);
        const QDate esperada = c.esperada.isValid() ? c.esperada : kInicial;
        EXPECT_EQ(box->date(), esperada) << c.formato << " «" << c.texto << "»";
        EXPECT_EQ(cambios, c.esperada.isValid() ? 1 : 0) << c.texto;
    }
}

TEST(CajaFecha, PegadoSobreElTextoElegidoConElMenu)
{
    // The context menu's paste goes straight to the line: the text replaces
    // the selection and the box reads it.
    auto box = caja("dd/MM/yyyy", false);
    QLineEdit *linea = box->findChild<QLineEdit *>();
    linea->selectAll();
    linea->insert(QStringLiteral("01102021"));
    EXPECT_EQ(box->date(), QDate(2021, 10, 1));
    EXPECT_EQ(box->text(), QStringLiteral("01/10/2021"));
}
