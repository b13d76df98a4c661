#pragma once

#include <QPair>
#include <QString>
#include <QValidator>

class QComboBox;
class QListWidget;
class QTableView;
class QWidget;

namespace norvane::ui {

// Combo and list helpers of the utility service. Item data lives in
// Qt::UserRole as a whole number; an item added without item data reads as 0.

// Selects the first item whose text equals the text (letter case counts).
// When none does, the combo keeps its selection and its text.
void SeleccionarTextoCombo(QComboBox *combo, const QString &texto);

// As SeleccionarTextoCombo, and says whether an item was found.
bool BuscarTextoCombo(QComboBox *combo, const QString &texto);
bool BuscarTextoCombo(QListWidget *lista, const QString &texto);

// Widens each shown column of a grid that is narrower than its caption, so
// that every column caption reads whole; wider columns stay as they are.
void AnchoParaTitulos(QTableView *grilla);

// Selects the item whose item data equals the value; none when no item does.
void SeleccionarItemDataCombo(QComboBox *combo, qint64 itemData);

// Index of the first item whose item data equals the value read as a number
// (" 12" finds 12); -1 when none does, the list is empty or the value is not
// a number.
int BuscarItemData(const QComboBox *combo, const QString &valor);
int BuscarItemData(const QListWidget *lista, const QString &valor);

// The fast fill of one combo or list: IniciarLlenadoCombo, then one
// AgregarItemCombo per item, then TerminarLlenadoCombo. Items already in the
// control stay in front; each new item is in the control as soon as it is
// added, after the ones before it (a list with sorting on places it in
// order). Adding does not change the selection and raises no selection
// signal. Two controls filled side by side take two objects.
class LlenadoCombo
{
public:
    static constexpr qint64 kSinItemData = -1;

    void IniciarLlenadoCombo(QComboBox *combo);
    void IniciarLlenadoCombo(QListWidget *lista);
    void AgregarItemCombo(const QString &texto, qint64 itemData = kSinItemData);
    // Ends the fill; does nothing when no fill is under way.
    void TerminarLlenadoCombo();

private:
    QComboBox *m_combo = nullptr;
    QListWidget *m_lista = nullptr;
};

// Key filters of numeric boxes as validators (they also refuse pasted text).
// FiltrarDigito: digits only, up to maximo characters (0: no limit).
// FiltrarNumeroLongitud(texto, tecla, n) admits a digit while the text holds
// n characters or fewer: ValidadorDigitos(n + 1).
class ValidadorDigitos : public QValidator
{
public:
    explicit ValidadorDigitos(int maximo = 0, QObject *parent = nullptr) : QValidator(parent), m_maximo(maximo) {}
    State validate(QString &texto, int &pos) const override;

private:
    int m_maximo;
};

// FiltrarNumeroTexto: digits and at most one decimal point ".".
class ValidadorNumeroTexto : public QValidator
{
public:
    explicit ValidadorNumeroTexto(QObject *parent = nullptr) : QValidator(parent) {}
    State validate(QString &texto, int &pos) const override;
};

// The facts the system-information window shows, as (caption, value).
QList<QPair<QString, QString>> DatosDelSistema();

// The system-information window (modal), titled "Información del Sistema".
void MostrarInfoSistema(QWidget *parent = nullptr);

} // namespace norvane::ui
