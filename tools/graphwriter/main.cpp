// graphwriter: writes a tutorial graph file from its text form.
//   graphwriter main|tip IN.json OUT
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tools/graphwriter/GraphWriter.h"

// Exit codes are 2 for a wrong command line, 1 for a file or content error and 0 for success.
int main(int argc, char** argv) {
    // With any other argument count the kind stays empty and fails the next test, so argv is not
    // read past its end.
    const std::string kind = argc == 4 ? argv[1] : "";
    if (kind != "main" && kind != "tip") {
        std::cerr << "usage: graphwriter main|tip IN.json OUT\n";
        return 2;
    }
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) {
        std::cerr << "graphwriter: cannot open " << argv[2] << "\n";
        return 1;
    }
    std::stringstream text;
    // An empty input gives an empty text, which the JSON parser then refuses.
    text << in.rdbuf();
    try {
        const auto file =
            kind == "main" ? kestrow::tutorial::GraphFile::Main : kestrow::tutorial::GraphFile::Tip;
        // The input's name goes along so that content errors show it.
        const auto bytes = kestrow::tools::WriteGraphText(text.str(), file, argv[2]);
        // Written beside the target and renamed, so a failed run never leaves half a file.
        const std::string temp = std::string(argv[3]) + ".tmp";
        {
            // The surrounding block ends the stream's life, so the file is flushed and closed
            // before it is renamed.
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
            if (!out) {
                std::cerr << "graphwriter: cannot write " << temp << "\n";
                return 1;
            }
        }
        if (std::rename(temp.c_str(), argv[3]) != 0) {
            std::cerr << "graphwriter: cannot rename " << temp << " to " << argv[3] << "\n";
            return 1;
        }
    } catch (const kestrow::tools::TableWriteError& e) {
        std::cerr << "graphwriter: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
