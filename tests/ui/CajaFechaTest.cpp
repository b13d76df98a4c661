#include "ui/AvisoCampo.h"
#include "ui/CajaFecha.h"

#include "TecladoFecha.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace norvane;
using namespace norvane::ui;

namespace {

const QDate kInicial(2026, 12, 15);

// The kinds of date box in the windows: day or month, with or without the
// calendar.
struct Clase
{
    const char *formato;
    bool calendario;
};
const Clase kClases[] = {{"dd/MM/yyyy", false}, {"dd/MM/yyyy", true}, {"MM/yyyy", false}, {"MM/yyyy", true}};

std::string nombre(const Clase &c)
{
    return std::string(c.formato) + (c.calendario ? " con calendario" : "");
}

// A dialog with a box before the date box (to tab into it) and a default
// button (that Enter would press) whose action, as every window's, first
// asks whether a date is to be corrected.
struct Ventana
{
    QDialog dialogo;
    QLineEdit *anterior;
    CajaFecha *caja;
    QPushButton *aceptar;
    // The dates the action ran with.
    QList<QDate> aceptadas;

    explicit Ventana(const Clase &c)
    {
        auto *l = new QVBoxLayout(&dialogo);
        anterior = new QLineEdit(&dialogo);
        caja = new CajaFecha(kInicial, &dialogo);
        caja->setDisplayFormat(QString::fromLatin1(c.formato));
        caja->setCalendarPopup(c.calendario);
        aceptar = new QPushButton(QStringLiteral("Aceptar"), &dialogo);
        aceptar->setDefault(true);
        QObject::connect(aceptar, &QPushButton::clicked, [this] {
            if (FechaPorCorregir(&dialogo))
                return;
            // It runs with the date shown.
            EXPECT_EQ(caja->text(), caja->date().toString(caja->displayFormat()));
            aceptadas << caja->date();
        });
        l->addWidget(anterior);
        l->addWidget(caja);
        l->addWidget(aceptar);
        dialogo.show();
        dialogo.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialogo));
    }

    QLineEdit *linea() const { return caja->findChild<QLineEdit *>(); }

    QPoint entre(int i) const
    {
        const QPoint p = prueba::EntreCaracteres(linea(), i);
        EXPECT_GE(p.x(), 0) << "posición " << i << " en «" << linea()->text().toStdString() << "»";
        return p;
    }

    // Starts from the date shown, the focus in the previous box.
    void reiniciar(QDate fecha = kInicial)
    {
        caja->setDate(fecha);
        anterior->setFocus();
        QuitarAvisoDeCampo(caja);
        aceptadas.clear();
    }
};

// How the operator gets to the text before typing.
enum class Accion { TabulacionHastaLaCaja, ControlA, ClicEntreUnoYCinco, DobleClicEnElMes, InicioYMayusculasFin,
                    ArrastreSobreElDia, ClicYFin };

const char *texto(Accion a)
{
    switch (a) {
    case Accion::TabulacionHastaLaCaja: return "Tab hasta la caja";
    case Accion::ControlA: return "Ctrl+A";
    case Accion::ClicEntreUnoYCinco: return "clic entre el 1 y el 5";
    case Accion::DobleClicEnElMes: return "doble clic en el mes";
    case Accion::InicioYMayusculasFin: return "Inicio y Mayús+Fin";
    case Accion::ArrastreSobreElDia: return "arrastre sobre la primera parte";
    case Accion::ClicYFin: return "clic y Fin";
    }
    return "";
}

void hacer(Ventana &v, Accion a)
{
    QLineEdit *e = v.linea();
    const bool mes = !v.caja->displayFormat().startsWith(u'd');
    switch (a) {
    case Accion::TabulacionHastaLaCaja:
        QTest::keyClick(v.anterior, Qt::Key_Tab);
        break;
    case Accion::ControlA:
        QTest::mouseClick(e, Qt::LeftButton, {}, v.entre(1));
        QTest::keyClick(v.caja, Qt::Key_A, Qt::ControlModifier);
        break;
    case Accion::ClicEntreUnoYCinco:
        QTest::mouseClick(e, Qt::LeftButton, {}, v.entre(1));
        break;
    case Accion::DobleClicEnElMes:
        // The month is the first part of a month box, the second of a date.
        QTest::mouseDClick(e, Qt::LeftButton, {}, v.entre(mes ? 1 : 4));
        break;
    case Accion::InicioYMayusculasFin:
        QTest::mouseClick(e, Qt::LeftButton, {}, v.entre(3));
        QTest::keyClick(v.caja, Qt::Key_Home);
        QTest::keyClick(v.caja, Qt::Key_End, Qt::ShiftModifier);
        break;
    case Accion::ArrastreSobreElDia:
        QTest::mousePress(e, Qt::LeftButton, {}, v.entre(0));
        QTest::mouseMove(e, v.entre(2));
        QTest::mouseRelease(e, Qt::LeftButton, {}, v.entre(2));
        break;
    case Accion::ClicYFin:
        QTest::mouseClick(e, Qt::LeftButton, {}, v.entre(2));
        QTest::keyClick(v.caja, Qt::Key_End);
        break;
    }
}

// Gets to the text, types it, and ends with Tab or Enter.
void escribir(Ventana &v, Accion a, const QString &texto, Qt::Key fin = Qt::Key_Tab)
{
    hacer(v, a);
    QTest::keyClicks(v.caja, texto);
    QTest::keyClick(v.caja, fin);
}

const Accion kAcciones[] = {Accion::TabulacionHastaLaCaja, Accion::ControlA,           Accion::ClicEntreUnoYCinco,
                            Accion::DobleClicEnElMes,      Accion::InicioYMayusculasFin, Accion::ArrastreSobreElDia,
                            Accion::ClicYFin};

struct CasoFecha
{
    const char *formato;
    const char *texto;
    QDate esperada;
};

const CasoFecha kDigitadas[] = {
    {"dd/MM/yyyy", "31122022", QDate(2022, 12, 31)}, {"dd/MM/yyyy", "01/10/2021", QDate(2021, 10, 1)},
    {"dd/MM/yyyy", "30/11/2022", QDate(2022, 11, 30)}, {"dd/MM/yyyy", "1/10/2021", QDate(2021, 10, 1)},
    {"dd/MM/yyyy", "05/3/2020", QDate(2020, 3, 5)},   {"dd/MM/yyyy", "01102021", QDate(2021, 10, 1)},
    {"MM/yyyy", "10/2021", QDate(2021, 10, 1)},       {"MM/yyyy", "102021", QDate(2021, 10, 1)},
    {"MM/yyyy", "3/2020", QDate(2020, 3, 1)},         {"MM/yyyy", "112022", QDate(2022, 11, 1)},
};

} // namespace

// Whatever part of the text is selected and wherever the cursor stands, the
// date typed is the date taken, on every kind of box; a date shown after an
// earlier entry changes as well as the first one.
TEST(CajaFecha, TomaLaFechaDigitadaComoSeaQueSeElijaElTexto)
{
    for (const Clase &clase : kClases) {
        Ventana v(clase);
        for (const CasoFecha &c : kDigitadas) {
            if (v.caja->displayFormat() != QLatin1String(c.formato))
                continue;
            for (Accion a : kAcciones) {
                for (QDate desde : {kInicial, QDate(2021, 10, 1)}) {
                    v.reiniciar(desde);
                    escribir(v, a, QString::fromLatin1(c.texto));
                    EXPECT_EQ(v.caja->date(), c.esperada)
                        << nombre(clase) << ", " << texto(a) << ", desde " << desde.toString().toStdString() << ": «"
                        << c.texto << "» dejó " << v.caja->text().toStdString();
                    EXPECT_EQ(AvisoDeCampo(v.caja), QString()) << c.texto;
                    EXPECT_FALSE(v.caja->hasFocus()) << nombre(clase) << ", " << texto(a) << ": " << c.texto;
                }
            }
        }
    }
}

// A typing that makes no date the box takes is refused: it stays in the box,
// marked, the box keeps its date and says why under it; Tab and Enter keep
// the operator there (the window's default button is not pressed), the next
// Tab goes on and the entry stays.
TEST(CajaFecha, EntradaQueNoEsFechaQuedaEnLaCajaYDicePorQue)
{
    struct Caso
    {
        const char *formato;
        const char *texto;
        const char *motivo;
    };
    const Caso casos[] = {
        {"dd/MM/yyyy", "01/1", "«01/1» no es una fecha completa: escríbala como dd/mm/aaaa, con o sin las barras."},
        {"dd/MM/yyyy", "0110", "«0110» no es una fecha completa: escríbala como dd/mm/aaaa, con o sin las barras."},
        {"dd/MM/yyyy", "01/10/21", "«01/10/21» no es una fecha completa: escríbala como dd/mm/aaaa, con o sin las barras."},
        {"dd/MM/yyyy", "31/02/2021", "«31/02/2021» no es una fecha: revise el día y el mes."},
        {"dd/MM/yyyy", "01132021", "«01132021» no es una fecha: revise el día y el mes."},
        {"dd/MM/yyyy", "01/10/1899", "La fecha 01/10/1899 es anterior a 01/01/1900, la primera que admite este campo."},
        {"MM/yyyy", "13/2021", "«13/2021» no es un mes: revise el número del mes."},
        {"MM/yyyy", "1020", "«1020» no es un mes completo: escríbalo como mm/aaaa, con o sin la barra."},
    };
    for (const Clase &clase : kClases) {
        Ventana v(clase);
        v.caja->setMinimumDate(QDate(1900, 1, 1));
        for (const Caso &c : casos) {
            if (v.caja->displayFormat() != QLatin1String(c.formato))
                continue;
            for (Qt::Key fin : {Qt::Key_Tab, Qt::Key_Return}) {
                v.reiniciar();
                escribir(v, Accion::ControlA, QString::fromLatin1(c.texto), fin);
                const std::string donde = nombre(clase) + " «" + c.texto + "»";
                EXPECT_EQ(v.caja->text(), QString::fromLatin1(c.texto)) << donde;
                EXPECT_TRUE(v.caja->entradaPendiente()) << donde;
                // A month box's day is QDateEdit's: a click in the box may
                // set it to the first; the month stays.
                if (v.caja->displayFormat().startsWith(u'd'))
                    EXPECT_EQ(v.caja->date(), kInicial) << donde;
                else
                    EXPECT_EQ(v.caja->date().addDays(1 - v.caja->date().day()), kInicial.addDays(1 - kInicial.day()))
                        << donde;
                EXPECT_EQ(AvisoDeCampo(v.caja), QString::fromUtf8(c.motivo)) << donde;
                EXPECT_TRUE(v.caja->hasFocus()) << donde;
                EXPECT_EQ(v.aceptadas, QList<QDate>()) << donde;
                QTest::keyClick(v.caja, Qt::Key_Tab);
                EXPECT_FALSE(v.caja->hasFocus()) << donde;
                EXPECT_EQ(v.caja->text(), QString::fromLatin1(c.texto)) << donde;
                EXPECT_TRUE(v.caja->entradaPendiente()) << donde;
            }
        }
    }
}

// The window's action never runs on a refused entry, however the operator
// goes on: Enter, Tab, a click on any part of the box, the arrows, the wheel,
// then Enter or a click on the default button. Escape puts the box's date back and a date the box
// takes ends the refusal: then the action runs with the date shown.
TEST(CajaFecha, AccionDeLaVentanaEsperaUnaFechaAdmitida)
{
    for (const Clase &clase : kClases) {
        Ventana v(clase);
        const bool dia = v.caja->displayFormat().startsWith(u'd');
        const QString rechazada = dia ? QStringLiteral("31/02/2021") : QStringLiteral("13/2022");
        const QString corregida = dia ? QStringLiteral("28/02/2021") : QStringLiteral("12/2022");
        for (QPushButton *boton : {static_cast<QPushButton *>(nullptr), v.aceptar}) {
            SCOPED_TRACE(nombre(clase) + (boton ? ", clic en Aceptar" : ", Enter"));
            prueba::ProbarFechaRechazada(
                rechazada, corregida,
                [&] {
                    v.reiniciar();
                    return prueba::CajaYAccion{v.caja, boton};
                },
                [&] { return v.aceptadas; });
        }
    }
}

// A date the window puts in the box (its reset, a stored record) replaces a
// refused entry, even the date the box already had.
TEST(CajaFecha, FechaPuestaPorLaVentanaTerminaElRechazo)
{
    Ventana v(kClases[0]);
    for (QDate puesta : {kInicial, QDate(2021, 10, 1)}) {
        v.reiniciar();
        escribir(v, Accion::ControlA, QStringLiteral("31/02/2021"));
        ASSERT_TRUE(v.caja->entradaPendiente());
        v.caja->setDate(puesta);
        EXPECT_FALSE(v.caja->entradaPendiente()) << puesta.toString().toStdString();
        EXPECT_EQ(v.caja->text(), puesta.toString(QStringLiteral("dd/MM/yyyy")));
        QTest::mouseClick(v.aceptar, Qt::LeftButton);
        EXPECT_EQ(v.aceptadas, QList<QDate>{puesta});
    }
}

// The note under a box does not stay drawn over a window that opens over
// its own (a message, the report viewer).
TEST(CajaFecha, AvisoSeVaCuandoSeAbreOtraVentana)
{
    Ventana v(kClases[0]);
    v.reiniciar();
    escribir(v, Accion::ControlA, QStringLiteral("31/02/2021"));
    ASSERT_FALSE(AvisoDeCampo(v.caja).isEmpty());
    QString durante = QStringLiteral("sin abrir");
    QDialog encima(&v.dialogo);
    QTimer::singleShot(0, &encima, [&] {
        durante = AvisoDeCampo(v.caja);
        encima.accept();
    });
    encima.exec();
    EXPECT_EQ(durante, QString());
    EXPECT_TRUE(v.caja->entradaPendiente());
}

// The box's range: a date out of it is refused with the bound; a month box
// takes the month of its first day even when that day is not the first.
TEST(CajaFecha, FueraDelRango)
{
    Ventana d(kClases[1]);
    d.caja->setDateRange(QDate(2026, 12, 10), QDate(2026, 12, 20));
    d.reiniciar();
    escribir(d, Accion::ClicEntreUnoYCinco, QStringLiteral("21/12/2026"));
    EXPECT_EQ(d.caja->date(), kInicial);
    EXPECT_EQ(d.caja->text(), QStringLiteral("21/12/2026"));
    EXPECT_EQ(AvisoDeCampo(d.caja),
              QStringLiteral("La fecha 21/12/2026 es posterior a 20/12/2026, la última que admite este campo."));

    Ventana m(kClases[2]);
    m.caja->setDateRange(QDate(2026, 3, 15), QDate(2026, 12, 20));
    m.reiniciar();
    escribir(m, Accion::ControlA, QStringLiteral("03/2026"));
    EXPECT_EQ(m.caja->date(), QDate(2026, 3, 15));
    m.reiniciar();
    escribir(m, Accion::ControlA, QStringLiteral("022026"));
    EXPECT_EQ(m.caja->date().month(), 12);
    EXPECT_EQ(m.caja->text(), QStringLiteral("022026"));
    EXPECT_EQ(AvisoDeCampo(m.caja), QStringLiteral("El mes 02/2026 es anterior a 03/2026, el primero que admite este campo."));
}

// A read-only box takes no typing.
TEST(CajaFecha, SoloLecturaNoCambia)
{
    Ventana v(kClases[0]);
    v.caja->setReadOnly(true);
    v.reiniciar();
    escribir(v, Accion::ControlA, QStringLiteral("01102021"));
    EXPECT_EQ(v.caja->date(), kInicial);
}

TEST(CajaFecha, TomaLaFechaPegada)
{
    const CasoFecha casos[] = {
        {"dd/MM/yyyy", "01/10/2021", QDate(2021, 10, 1)},
        {"dd/MM/yyyy", " 01102021 ", QDate(2021, 10, 1)},
        {"dd/MM/yyyy", "1-10-2021", QDate(2021, 10, 1)},
        {"dd/MM/yyyy", "3.2.2020", QDate(2020, 2, 3)},
        {"MM/yyyy", "10/2021", QDate(2021, 10, 1)},
        // Not a date: nothing changes, and the box says why.
        {"dd/MM/yyyy", "31/02/2021", {}},
        {"dd/MM/yyyy", "01/13/2021", {}},
        {"dd/MM/yyyy", "1/10/21", {}},
        {"dd/MM/yyyy", "0110202", {}},
        {"dd/MM/yyyy", "remisión 12", {}},
    };
    for (const CasoFecha &c : casos) {
        Ventana v(c.formato == QLatin1String("MM/yyyy") ? kClases[2] : kClases[0]);
        v.reiniciar();
        hacer(v, Accion::TabulacionHastaLaCaja);
        QApplication::clipboard()->setText(QString::fromUtf8(c.texto));
        int cambios = 0;
        QObject::connect(v.caja, &QDateEdit::userDateChanged, [&] { ++cambios; });
        QTest::keyClick(v.caja, Qt::Key_V, Qt::ControlModifier);
        const QDate esperada = c.esperada.isValid() ? c.esperada : kInicial;
        EXPECT_EQ(v.caja->date(), esperada) << c.formato << " «" << c.texto << "»";
        EXPECT_EQ(cambios, c.esperada.isValid() ? 1 : 0) << c.texto;
        EXPECT_EQ(AvisoDeCampo(v.caja).isEmpty(), c.esperada.isValid()) << c.texto;
    }
}

TEST(CajaFecha, PegadoSobreElTextoElegidoConElMenu)
{
    // The context menu's paste goes straight to the line: the text replaces
    // the selection and the box reads it.
    Ventana v(kClases[0]);
    v.reiniciar();
    QLineEdit *linea = v.linea();
    linea->selectAll();
    linea->insert(QStringLiteral("01102021"));
    EXPECT_EQ(v.caja->date(), QDate(2021, 10, 1));
    EXPECT_EQ(v.caja->text(), QStringLiteral("01/10/2021"));
}
