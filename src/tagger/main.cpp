// cadenzor-tag FILE...: the tagger the job scripts run (see run.h).

#include "tagger/run.h"

int main(int argc, char** argv) { return cadenzor::tagger::Run({argv + 1, argv + argc}, {}); }
