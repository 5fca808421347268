#include "pages/program_combination/CombiMultiLayerBase.h"

void CombiMultiLayerBase::ReceiveMIDI(uint32_t status, uint32_t data1, uint32_t data2) {
  received_.push_back({status, data1, data2});
  while (received_.size() > kKeptMessages) received_.pop_front();
}
