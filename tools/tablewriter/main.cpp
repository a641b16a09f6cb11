// tablewriter: writes binary tables and tagged object files from their JSON form.
//   tablewriter table IN.json OUT
//   tablewriter object IN.json OUT
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tools/tablewriter/TableWriter.h"

namespace {

int Usage() {
    std::cerr << "usage: tablewriter table|object IN.json OUT\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        return Usage();
    }
    const std::string mode = argv[1];
    if (mode != "table" && mode != "object") {
        return Usage();
    }
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) {
        std::cerr << "tablewriter: cannot open " << argv[2] << "\n";
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        const auto bytes = mode == "table" ? kestrow::tools::WriteTableText(text.str(), argv[2])
                                           : kestrow::tools::WriteObjectText(text.str(), argv[2]);
        // Write next to the target and rename, so a failed run never leaves a half file.
        const std::string temp = std::string(argv[3]) + ".tmp";
        {
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
            if (!out) {
                std::cerr << "tablewriter: cannot write " << temp << "\n";
                return 1;
            }
        }
        if (std::rename(temp.c_str(), argv[3]) != 0) {
            std::cerr << "tablewriter: cannot rename " << temp << " to " << argv[3] << "\n";
            return 1;
        }
    } catch (const kestrow::tools::TableWriteError& e) {
        std::cerr << "tablewriter: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
