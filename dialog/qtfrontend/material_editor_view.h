// The material editor as a window of the program: the values of one material
// of the material databases, listed and changed by the editor program
// (platform/kvmate, `stoffwart`), which the window starts with an argument
// vector and waits for. Changed values go into the user database.
#pragma once

#include <QDialog>
#include <QString>

#include <string>
#include <vector>

class QLabel;
class QTableWidget;

class MaterialEditorView : public QDialog {
    Q_OBJECT
public:
    // The material by category ("Beton"), sub-category, norm and name.
    MaterialEditorView(const std::string& category, const std::string& subCategory, const std::string& norm,
                       const std::string& object, QWidget* parent = nullptr);

    // Lists the material's values; false (and the editor's message shown)
    // when the editor could not list it.
    bool load();
    // Stores the values changed in the table; false when nothing could be stored.
    bool store();

    QTableWidget& table() { return *m_table; }
    QString status() const;

private:
    // Runs the editor with the material and the extra arguments; true when it
    // listed the material (its listing is then in the table).
    bool run(const std::vector<std::string>& extra);

    std::vector<std::string> m_arguments;
    std::vector<std::string> m_shown;  // the values as listed, for the changes
    QLabel* m_material;
    QLabel* m_status;
    QTableWidget* m_table;
};

// Shows the material editor window for a material, modally; the databases
// of the material handler are closed while it runs and opened again after.
void run_material_editor_window(const std::string& category, const std::string& subCategory, const std::string& norm,
                                std::string object);
