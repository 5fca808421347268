// The expansion-bank accessors: bank positions, sample positions and the drum-kit numbering.
#include <gtest/gtest.h>

#include <memory>

#include "model/AccessorExBank.h"
#include "model/AccessorFactory.h"
#include "model/ParamRow.h"

namespace {

class ExBankTest : public testing::Test {
 protected:
  ExBankTest() {
    list_.push_back(std::make_unique<CExBank>(5, "RaM", "Bank Five", 3));
    list_.push_back(nullptr);  // an empty entry is skipped
    list_.push_back(std::make_unique<CExBank>(8, "RaS", "Bank Eight", 2));
    list_[0]->AddSample(100, 0, false, "a");
    list_[0]->AddSample(-3, 0, false, "b");  // read sign-extended
    list_[0]->AddSample(7, 0, false, "c");
  }
  ExBankList list_;
  uint8_t image_[8] = {};
};

TEST_F(ExBankTest, BankSelectorMapsIdsToPositions) {
  CAccessorU8ExBank bank(0, 7);
  image_[0] = 8;
  EXPECT_EQ(bank.GetValue(image_, 0), 8);  // no list: the code itself
  bank.SetExBankList(&list_);
  EXPECT_EQ(bank.GetValue(image_, 0), 4);  // third entry
  image_[0] = 1;
  EXPECT_EQ(bank.GetValue(image_, 0), 1);
  image_[0] = 9;  // not installed
  EXPECT_EQ(bank.GetValue(image_, 0), 0);

  EXPECT_EQ(bank.SetValue(image_, 0, 2), 5);  // returns the stored code
  EXPECT_EQ(image_[0], 5);
  EXPECT_EQ(bank.SetValue(image_, 0, 3), 0);  // empty entry
  EXPECT_EQ(bank.SetValue(image_, 0, 9), 0);  // past the end
  EXPECT_EQ(bank.SetValue(image_, 0, 1), 1);
}

TEST_F(ExBankTest, SampleNumberFollowsTheSelectedBank) {
  CAcccessorU16ExBankSampleNum sample(0, 15);
  image_[0] = 0xFD;  // -3 as a 16-bit little-endian number: FD FF
  image_[1] = 0xFF;
  sample.SetExBankList(&list_);
  sample.SetSelectedBank(1);  // internal choice: plain numbers
  EXPECT_EQ(sample.GetValue(image_, 0), 0xFFFD);
  sample.SetSelectedBank(2);
  EXPECT_EQ(sample.GetValue(image_, 0), 0xFFFD);  // the field is unsigned, the sample is -3
  image_[0] = 7;
  image_[1] = 0;
  EXPECT_EQ(sample.GetValue(image_, 0), 2);
  image_[0] = 42;  // not in the bank: the number itself
  EXPECT_EQ(sample.GetValue(image_, 0), 42);

  EXPECT_EQ(sample.SetValue(image_, 0, 0), 100);
  EXPECT_EQ(image_[0], 100);
  // A position past the bank's samples leaves the field alone.
  EXPECT_EQ(sample.SetValue(image_, 0, 3), 100);
  EXPECT_EQ(sample.SetValue(image_, 0, -1), 100);

  sample.SetSelectedBank(4);  // a bank without samples
  EXPECT_EQ(sample.GetValue(image_, 0), 100);
  sample.SetSelectedBank(3);  // the empty entry: plain numbers
  EXPECT_EQ(sample.SetValue(image_, 0, 600), 600);
}

TEST_F(ExBankTest, DrumKitModeNumbersLaterKitsFrom154) {
  CAcccessorU16SampleNumWithDKIT kit(0, 15);
  kit.SetDrumKitMode(true);
  EXPECT_EQ(kit.SetValue(image_, 0, 58), 58);
  EXPECT_EQ(image_[0], 154);
  EXPECT_EQ(kit.SetValue(image_, 0, 57), 57);
  EXPECT_EQ(image_[0], 57);
  image_[0] = 153;
  EXPECT_EQ(kit.GetValue(image_, 0), 153);
  kit.SetDrumKitMode(false);
  kit.SetExBankList(&list_);
  kit.SetSelectedBank(2);
  image_[0] = 100;
  EXPECT_EQ(kit.GetValue(image_, 0), 0);
}

TEST(ExBankFactory, OscillatorAndDrumRowsGetObjectsOfTheirOwn) {
  auto* osc = dynamic_cast<CAcccessorU16ExBankSampleNum*>(CreateAccessor(0, kParamNumber, 20, 0, 15, ""));
  auto* drum = dynamic_cast<CAcccessorU16ExBankSampleNum*>(CreateAccessor(0, kParamNumber, 21, 0, 15, ""));
  ASSERT_NE(osc, nullptr);
  ASSERT_NE(drum, nullptr);
  EXPECT_NE(osc, drum);
  EXPECT_NE(dynamic_cast<CAcccessorU16SampleNumWithDKIT*>(CreateAccessor(0, kParamNumber, 19, 0, 15, "")),
            nullptr);
}

}  // namespace
