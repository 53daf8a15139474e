// docs/input-format.md against the model's writer: every element and
// attribute the writer produces is described, and nothing else.
#include "beam_fixture.h"

#include <fstream>
#include <map>
#include <regex>
#include <set>

namespace {

using Blocks = std::map<std::string, std::set<std::string>>;

// The blocks of the document: "### `input/...`" headings and their "| `key` |" rows.
Blocks DocumentedBlocks(const std::string& file)
{
    Blocks blocks;
    std::ifstream in(file);
    std::string line, current;
    const std::regex heading("^### `(input[^`]*)`");
    const std::regex row("^\\| `([^`]+)` \\|");
    std::smatch m;
    while (std::getline(in, line)) {
        if (std::regex_search(line, m, heading)) {
            current = m[1];
            blocks[current];
        } else if (line.rfind("### ", 0) == 0) {
            current.clear();
        } else if (!current.empty() && std::regex_search(line, m, row)) {
            blocks[current].insert(m[1]);
        }
    }
    return blocks;
}

// Blocks the framework writes, formula children and material objects are
// described in prose.
bool Described(const std::string& name)
{
    for (const char* skip : {"vardef", "eTEX", "lastUeberlagerung", "expositionsKlassen", "rfData", "Objekt"})
        if (name == skip) return false;
    return true;
}

void Walk(int32_t element, const std::string& path, Blocks& blocks)
{
    std::set<std::string>& keys = blocks[path];
    for (int32_t a = KVDOM_GetFirstAttrHandle(element); a; a = KVDOM_GetNextAttrHandle(a)) {
        std::string key = kvdom::get_attr_name(a);
        if (std::regex_match(key, std::regex("value[0-9]+"))) key = "valueN";
        keys.insert(key);
    }
    for (int32_t c = KVDOM_GetFirstChild(element); c; c = KVDOM_GetNextChild(c)) {
        const std::string name = kvdom::get_element_name(c);
        // A formula: a child of the name of an attribute of its element.
        if (KVDOM_GetType(element, name.c_str()) != KVDOM_TYPE_NONE || !Described(name)) continue;
        Walk(c, path + "/" + name, blocks);
    }
}

using InputFormatDoc = BeamTest;

TEST_F(InputFormatDoc, DescribesEveryBlockAndAttributeTheModelWrites)
{
    LintraData data;
    MakeBeam(data, {5.0});
    data.einwText = "1";
    data.phi.SetText("1+0.66");
    data.m_sPosAnnotation = "Position";
    data.loecher.resize(1);  // a new model has no opening
    data.loecher[0].b = 20.0;
    const int32_t doc = KVDOM_CreateDoc("doc");
    data.WriteData(doc);
    Blocks written;
    Walk(KVDOM_FindFirstChild(KVDOM_GetRootElement(doc), "input"), "input", written);
    KVDOM_CloseDoc(doc);

    const Blocks documented = DocumentedBlocks(SourceDir() + "/docs/input-format.md");
    for (const auto& [path, keys] : written) {
        const auto it = documented.find(path);
        ASSERT_NE(it, documented.end()) << path << " is not described";
        for (const std::string& key : keys)
            EXPECT_TRUE(it->second.count(key)) << path << " / " << key << " is not described";
        for (const std::string& key : it->second)
            EXPECT_TRUE(keys.count(key)) << path << " / " << key << " is described but not written";
    }
    for (const auto& [path, keys] : documented)
        EXPECT_TRUE(written.count(path)) << path << " is described but not written";
}

}  // namespace
